// Why a resource that no database opens is missing, for the message that names it.
#pragma once

#include <cstdint>
#include <string>

// A folder that stands where the resource's file would be ("<path> is a folder"), else a file a
// directory database lists for it that does not open ("<path>: it cannot be read"), else whatever
// else stands in the file's place ("<path>: it is not a regular file", a pipe, a device, a loop of
// links), else the databases of the names in use that something under their names kept out
// (DatabaseManager::RefusedDatabases), else the data folders that start-up found empty
// (MainApp::GetMissingGameData), else empty: the resource is only absent from the databases that
// are open. Traces nothing, so that the one message that ends with it says it once. Lists the
// directory databases again, so it is for the failure's message only.
std::string WhyResourceIsMissing(const char* name, uint32_t type);
