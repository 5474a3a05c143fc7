// Why a resource that no database opens is missing, for the message that names it.
#include "framework/app/MissingResource.h"

#include "core/DatabaseManager.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "framework/app/MainApp.h"
#include "platform/win/kernel/Path.h"

std::string WhyResourceIsMissing(const char* name, uint32_t type) {
  if (!name) name = "";
  Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
  const std::string folder = resources->FindFolderInPlace(Qel::NameHash(name), type);
  if (!folder.empty()) return plat::win::LinuxPathAsWritten(folder.c_str()) + " is a folder";
  std::string path;
  std::string why;
  if (resources->FindUnopenedFile(Qel::NameHash(name), type, path, why))
    return plat::win::LinuxPathAsWritten(path.c_str()) + ": " + why;
  // What listings leave out (a pipe, a device, a loop of links) is named where it lies on disk.
  if (resources->FindObstacleInPlace(type, name, path, why)) return path + ": " + why;
  // The file may be in a database that something under its name kept out.
  std::string refused = Qel::DatabaseManager::RefusedDatabases();
  if (!refused.empty()) return refused;
  return GetApp().GetMissingGameData();
}
