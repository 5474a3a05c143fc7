// Why a resource that no database opens is missing, for the message that names it.
#include "framework/app/MissingResource.h"

#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "framework/app/MainApp.h"
#include "platform/win/kernel/Path.h"

std::string WhyResourceIsMissing(const char* name, uint32_t type) {
  const std::string folder =
      Qel::ResourceManager::GetInstance()->FindFolderInPlace(Qel::NameHash(name ? name : ""), type);
  if (!folder.empty()) return plat::win::LinuxPathAsWritten(folder.c_str()) + " is a folder";
  std::string path;
  std::string why;
  if (Qel::ResourceManager::GetInstance()->FindUnopenedFile(Qel::NameHash(name ? name : ""), type, path, why))
    return plat::win::LinuxPathAsWritten(path.c_str()) + ": " + why;
  // What listings leave out (a pipe, a device, a loop of links) is told on a line of its own, and
  // the caller's message stays as it is.
  Qel::ResourceManager::GetInstance()->ExplainMissing(type, name ? name : "");
  return GetApp().GetMissingGameData();
}
