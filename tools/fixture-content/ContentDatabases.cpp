// The list of the content set's databases.
#include "fixture-content/ContentDatabases.h"

#include <set>
#include <stdexcept>

namespace fixture {

const std::vector<DatabaseTable>& DatabaseTables() {
  // Built once on first call; the order here is the order AllDatabases returns its specs in.
  static const std::vector<DatabaseTable> tables = {
      GlobalDatabase, MoviesDatabase,  MusicDatabase,     TitleScreenDatabase, SignInDatabase,
      HubDatabase,    CreditsDatabase, SharkDemoDatabase, UpsellDemoDatabase,  TribalDemoDatabase,
      Game9Database,  Game4Database,   Game3Database,     Game8Database,       Game6Database,
      Game7Database,  Game5Database,
  };
  return tables;
}

std::vector<DatabaseSpec> AllDatabases() {
  std::vector<DatabaseSpec> databases;
  std::set<std::string> names;
  // Each table is a function, so every call builds fresh specs.
  for (const DatabaseTable table : DatabaseTables()) {
    databases.push_back(table());
    // A name is a folder and archive name, so a second database with the same name throws.
    if (!names.insert(databases.back().m_name).second)
      throw std::runtime_error("database " + databases.back().m_name + " is listed twice");
  }
  return databases;
}

}  // namespace fixture
