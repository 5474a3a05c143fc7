// Turns database names into zip and directory databases under the CD and hard-disk roots, and
// keeps them registered with the resource manager while their names are in use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/DatabaseRecord.h"
#include "core/IFileSpec.h"

namespace Qel {

class DatabaseManager {
public:
  static DatabaseManager* GetInstance();
  static void DestroyInstance();

  DatabaseManager(const DatabaseManager&) = delete;
  DatabaseManager& operator=(const DatabaseManager&) = delete;

  // Sets the language folder and the roots; a CD path that does not exist as written is looked
  // for on every CD drive. True when at least one root is usable.
  bool Init(const std::string& cdPath, const std::string& hdPath, const std::string& language);
  // Whether Init found a root but the language folder under none of them, so that everything kept
  // in that language is missing alike. False before Init, and without a manager (none is made).
  static bool IsLanguageFolderMissing();

  // Why databases of the names in use were not added though something stands under their names:
  // each "<path> cannot be opened: <why>", "<path> is not a folder" (the database's, or the
  // language's or "universal" folder's, which holds them all) or "<path> refused: <why>" (an archive
  // its reader refuses whole, in its trace line's words), in the order met, joined by "; ".
  // Empty when there is none, and without a manager (none is made). A resource no database has
  // may be in one of them: this is for its message.
  static std::string RefusedDatabases();

  // The name's databases in the language folder, then in "universal", so the shared ones are
  // searched first. Always true: a name with no databases simply answers nothing.
  bool AddDatabase(const std::string& name);
  // True when either folder had the name.
  bool RemoveDatabase(const std::string& name);

private:
  DatabaseManager() = default;
  ~DatabaseManager() = default;

  void AddDatabaseInFolder(const std::string& folder, const std::string& name);
  bool RemoveDatabaseInFolder(const std::string& folder, const std::string& name);
  bool AddZipDatabase(const std::shared_ptr<IFileSpec>& root, const std::string& keyPath, bool onCd);
  bool AddDirectoryDatabase(const std::shared_ptr<IFileSpec>& root, const std::string& keyPath);
  void AddRecord(uint32_t key, const std::shared_ptr<IResourceFile>& database);
  // For a database at keyPath under root that is missing or a loop of symbolic links: when the
  // folder of the key path (the language's or "universal") is a loop or no folder, traces that once
  // for every database in it, keeps it among the refusals and returns true.
  bool TellFolderInTheWay(const std::shared_ptr<IFileSpec>& root, const std::string& keyPath);
  // Keeps text among the refusals under key (a key path, or a folder's name), once.
  void NoteRefusal(const std::string& key, const std::string& text);

  // Records are owned here; destroying the manager does not unregister their databases, which
  // the resource manager, destroyed right after, lets go.
  std::multimap<uint32_t, std::unique_ptr<DatabaseRecord>> m_records;
  std::shared_ptr<IFileSpec> m_cdRoot;
  std::shared_ptr<IFileSpec> m_hdRoot;
  std::string m_language;
  // The folders in the way that have been told since Init.
  std::set<std::string> m_toldFolders;
  // The refusals of databases whose names are in use, and of folders since Init: key, then text.
  std::vector<std::pair<std::string, std::string>> m_refusals;
  // The adds of each key path not yet removed, databases found or not: its refusals go with the last.
  std::map<std::string, int> m_uses;
  bool m_languageMissing = false;
};

}  // namespace Qel
