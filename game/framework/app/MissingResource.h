// Why a resource that no database opens is missing, for the message that names it.
#pragma once

#include <cstdint>
#include <string>

// A folder that stands where the resource's file would be ("<path> is a folder"), else a file a
// directory database lists for it that does not open ("<path>: it cannot be read"), else the data
// folders that start-up found empty (MainApp::GetMissingGameData), else empty: the resource is only
// absent from the databases that are open. Short of the first two, whatever else stands in the
// file's place (a pipe, a device, a loop of links) is traced on a line of its own first. Lists the
// directory databases again, so it is for the failure's message only.
std::string WhyResourceIsMissing(const char* name, uint32_t type);
