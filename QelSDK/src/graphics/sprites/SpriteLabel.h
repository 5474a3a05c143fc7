// The words that name a sprite file in every line about it.
#pragma once

#include <cstdint>
#include <string>

namespace Qel {

// "sprite 'name' (hash) in where", or "sprite hash in where" when the name is not known: the hash alone
// is what the databases index, the name what the content's author wrote. Where is the file, or the
// archive and its member, that the resources opened for it, in the engine's path form
// (ResourceManager::OpenStreamAndLocate), named as the user wrote its path; " in where" is left out
// when it is empty.
std::string SpriteLabel(uint32_t nameHash, const char* name, const std::string& where);

}  // namespace Qel
