// Turns database names into zip and directory databases under the CD and hard-disk roots, and
// keeps them registered with the resource manager while their names are in use.
#include "core/DatabaseManager.h"

#include <string>
#include <vector>

#include "core/FileUtilities.h"
#include "core/ResourceAddress.h"
#include "core/ResourceTree.h"
#include "core/ResourceZipfile.h"
#include "core/Trace.h"
#include "core/WinFileSpec.h"
#include "platform/win/kernel/Files.h"

namespace Qel {

namespace {

DatabaseManager* g_instance = nullptr;

const char kUniversalFolder[] = "universal";

std::shared_ptr<IFileSpec> SpecOf(const std::string& path) {
  std::shared_ptr<IFileSpec> spec = WinFileSpec::Create();
  if (spec) spec->SetPath(path);
  return spec;
}

std::shared_ptr<IFileSpec> Joined(const std::shared_ptr<IFileSpec>& root, const std::string& name) {
  std::shared_ptr<IFileSpec> spec = WinFileSpec::Create();
  if (spec) spec->Join(root, name.c_str());
  return spec;
}

bool IsExistingDirectory(const std::shared_ptr<IFileSpec>& spec) {
  return spec && FileExists(spec) && IsDirectory(spec);
}

}  // namespace

DatabaseManager* DatabaseManager::GetInstance() {
  if (!g_instance) g_instance = new DatabaseManager();
  return g_instance;
}

void DatabaseManager::DestroyInstance() {
  DatabaseManager* instance = g_instance;
  g_instance = nullptr;
  delete instance;
}

bool DatabaseManager::Init(const std::string& cdPath, const std::string& hdPath,
                           const std::string& language) {
  m_language = language;
  m_toldFolders.clear();
  m_refusals.clear();
  m_cdRoot.reset();
  m_hdRoot.reset();

  std::shared_ptr<IFileSpec> cd = SpecOf(cdPath);
  if (IsExistingDirectory(cd)) {
    m_cdRoot = cd;
  } else {
    std::shared_ptr<IFileSpec> onDrive;
    if (FindFileOnCdDrive(cdPath.c_str(), onDrive) && IsExistingDirectory(onDrive)) m_cdRoot = onDrive;
  }
  std::shared_ptr<IFileSpec> hd = SpecOf(hdPath);
  if (IsExistingDirectory(hd)) m_hdRoot = hd;
  m_languageMissing = (m_cdRoot || m_hdRoot) &&
                      !(m_cdRoot && IsExistingDirectory(Joined(m_cdRoot, language))) &&
                      !(m_hdRoot && IsExistingDirectory(Joined(m_hdRoot, language)));
  return m_cdRoot || m_hdRoot;
}

bool DatabaseManager::IsLanguageFolderMissing() {
  return g_instance && g_instance->m_languageMissing;
}

std::string DatabaseManager::RefusedDatabases() {
  std::string text;
  if (!g_instance) return text;
  for (const auto& [key, refusal] : g_instance->m_refusals) {
    if (!text.empty()) text += "; ";
    text += refusal;
  }
  return text;
}

bool DatabaseManager::AddDatabase(const std::string& name) {
  AddDatabaseInFolder(m_language, name);
  AddDatabaseInFolder(kUniversalFolder, name);
  return true;
}

bool DatabaseManager::RemoveDatabase(const std::string& name) {
  const bool inLanguage = RemoveDatabaseInFolder(m_language, name);
  const bool inUniversal = RemoveDatabaseInFolder(kUniversalFolder, name);
  return inLanguage || inUniversal;
}

void DatabaseManager::AddDatabaseInFolder(const std::string& folder, const std::string& name) {
  const std::string keyPath = folder + "\\" + name;
  ++m_uses[keyPath];
  const uint32_t key = NameHash(keyPath.c_str());
  const auto [first, last] = m_records.equal_range(key);
  if (first != last) {
    for (auto it = first; it != last; ++it) it->second->AddRef();
    return;
  }
  // Each registration goes to the front, so the hard-disk directory ends up searched first and
  // the CD archive last: copies on the hard disk shadow those on the CD.
  if (m_cdRoot) {
    AddZipDatabase(m_cdRoot, keyPath, true);
    AddDirectoryDatabase(m_cdRoot, keyPath);
  }
  if (m_hdRoot) {
    AddZipDatabase(m_hdRoot, keyPath, false);
    AddDirectoryDatabase(m_hdRoot, keyPath);
  }
}

bool DatabaseManager::AddZipDatabase(const std::shared_ptr<IFileSpec>& root, const std::string& keyPath,
                                     bool onCd) {
  if (!root || keyPath.empty()) return false;
  std::shared_ptr<IFileSpec> spec = Joined(root, keyPath + ".qel");
  if (!spec) return false;
  // A pipe or a device under the archive's name is no archive, but no absence either: it is said,
  // named as it lies on disk (the settings' folder is looked for in lower case).
  std::string path;
  const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(spec->GetPath().c_str(), &path);
  if (obstacle == plat::win::ReadObstacle::kMissing || obstacle == plat::win::ReadObstacle::kLinkLoop) {
    if (TellFolderInTheWay(root, keyPath) || obstacle == plat::win::ReadObstacle::kMissing) return false;
  }
  // With the trace off only the message of something the archive held can say why it is not there.
  if (obstacle != plat::win::ReadObstacle::kNone)
    NoteRefusal(keyPath, path + " cannot be opened: " + plat::win::ReadObstacleText(obstacle));
  if (obstacle == plat::win::ReadObstacle::kLinkLoop ||
      obstacle == plat::win::ReadObstacle::kNotRegularFile) {
    Trace("WARN: Zip archive %s cannot be opened: %s.\n", path.c_str(),
          plat::win::ReadObstacleText(obstacle));
    return false;
  }
  auto zip = std::make_shared<ResourceZipfile>();
  if (!zip->Open(spec, 0)) {
    if (!zip->GetRefusal().empty()) NoteRefusal(keyPath, path + " refused: " + zip->GetRefusal());
    return false;
  }
  AddRecord(NameHash(keyPath.c_str()), zip);
  if (onCd) {
    Trace("INFO: Added resource Zip       %s%s.qel.\n", root->GetPath().c_str(), keyPath.c_str());
  } else {
    Trace("INFO: Added resource Zip       %s\\%s.qel.\n", root->GetPath().c_str(), keyPath.c_str());
  }
  return true;
}

bool DatabaseManager::AddDirectoryDatabase(const std::shared_ptr<IFileSpec>& root,
                                           const std::string& keyPath) {
  if (!root || keyPath.empty()) return false;
  std::shared_ptr<IFileSpec> spec = Joined(root, keyPath);
  if (!spec) return false;
  std::string path;  // as it lies on disk
  const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(spec->GetPath().c_str(), &path);
  if (obstacle == plat::win::ReadObstacle::kMissing || obstacle == plat::win::ReadObstacle::kLinkLoop) {
    if (TellFolderInTheWay(root, keyPath) || obstacle == plat::win::ReadObstacle::kMissing) return false;
  }
  if (obstacle == plat::win::ReadObstacle::kLinkLoop) {
    const char* why = plat::win::ReadObstacleText(obstacle);
    NoteRefusal(keyPath, path + " cannot be opened: " + why);
    Trace("WARN: Database folder %s cannot be opened: %s.\n", path.c_str(), why);
    return false;
  }
  // A file (or a pipe) of the database's name would only make an empty database that hides the
  // mistake.
  if (obstacle != plat::win::ReadObstacle::kFolder) {
    NoteRefusal(keyPath, path + " is not a folder");
    Trace("WARN: Database folder %s is not a folder; skipped.\n", path.c_str());
    return false;
  }
  auto tree = std::make_shared<ResourceTree>();
  if (!tree->Open(spec, 0)) return false;
  AddRecord(NameHash(keyPath.c_str()), tree);
  Trace("INFO: Added resource directory %s\\%s.\n", root->GetPath().c_str(), keyPath.c_str());
  return true;
}

bool DatabaseManager::TellFolderInTheWay(const std::shared_ptr<IFileSpec>& root, const std::string& keyPath) {
  const size_t separator = keyPath.find('\\');
  std::shared_ptr<IFileSpec> folder =
      separator == std::string::npos ? nullptr : Joined(root, keyPath.substr(0, separator));
  if (!folder) return false;
  // Named as it lies on disk: the key path names it in lower case.
  std::string path;
  const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(folder->GetPath().c_str(), &path);
  if (obstacle == plat::win::ReadObstacle::kMissing || obstacle == plat::win::ReadObstacle::kFolder)
    return false;
  // Every database of every name added is under it: said once, not at each.
  if (!m_toldFolders.insert(path).second) return true;
  if (obstacle == plat::win::ReadObstacle::kLinkLoop) {
    const char* why = plat::win::ReadObstacleText(obstacle);
    Trace("WARN: Folder %s cannot be opened: %s; no database in it is added.\n", path.c_str(), why);
    NoteRefusal(keyPath.substr(0, separator), path + " cannot be opened: " + why);
  } else {
    Trace("WARN: Folder %s is not a folder; no database in it is added.\n", path.c_str());
    NoteRefusal(keyPath.substr(0, separator), path + " is not a folder");
  }
  return true;
}

void DatabaseManager::NoteRefusal(const std::string& key, const std::string& text) {
  for (const auto& refusal : m_refusals) {
    if (refusal.second == text) return;
  }
  m_refusals.emplace_back(key, text);
}

void DatabaseManager::AddRecord(uint32_t key, const std::shared_ptr<IResourceFile>& database) {
  auto record = std::make_unique<DatabaseRecord>(database);
  record->AddRef();
  m_records.emplace(key, std::move(record));
}

bool DatabaseManager::RemoveDatabaseInFolder(const std::string& folder, const std::string& name) {
  const std::string keyPath = folder + "\\" + name;
  // Its refusals no longer explain what is missing once the name is out of use, and not before.
  const auto uses = m_uses.find(keyPath);
  if (uses != m_uses.end() && --uses->second == 0) m_uses.erase(uses);
  if (!m_uses.contains(keyPath))
    std::erase_if(m_refusals, [&keyPath](const auto& refusal) { return refusal.first == keyPath; });
  const auto [first, last] = m_records.equal_range(NameHash(keyPath.c_str()));
  if (first == last) {
    Trace("INFO: Database %s not found.\n", keyPath.c_str());
    return false;
  }
  for (auto it = first; it != last;) {
    if (it->second->Release() == 0) {
      Trace("INFO: Removed resource database %s\n", keyPath.c_str());
      it = m_records.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

}  // namespace Qel
