// What the object-definition fuzz targets ask of every load: it succeeds (an empty input reads as a
// file that is not there) or throws only the loader's own two texts, and no two listed objects share
// a name in any letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzRequire.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "platform/win/kernel/AsciiCase.h"

namespace fuzzobjects {

using fuzzcheck::Require;

inline void LoadChecked(const char* definitions, ObjectList& list, size_t size) {
  try {
    // An empty memory stream cannot tell its size, and reads as a resource that is not there.
    Require(ObjectDefinitionLoader::Instance().Load(definitions, list) || size == 0);
  } catch (const char* text) {
    const std::string_view message = text;
    Require(message.starts_with("Error: Object with duplicate name '") ||
            message.starts_with("Failed to load sprite '"));
  }
}

inline void RequireUniqueNames(const ObjectList& list) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    for (int32_t j = i + 1; j < list.GetCount(); ++j)
      Require(!plat::EqualsIgnoringCase(list.At(i)->GetName(), list.At(j)->GetName()));
  }
}

}  // namespace fuzzobjects
