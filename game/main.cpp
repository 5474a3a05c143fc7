// The process entry: hands the command line to the game's entry routine.
#include <string>

#include "NodeTable.h"
#include "framework/nodes/NodeFactory.h"
#include "framework/shell/WinMain.h"
#include "platform/win/kernel/BrokenPipe.h"
#include "platform/win/kernel/Module.h"

namespace {
constexpr int kShowDefault = 10;
}

int main(int argc, char** argv) {
  // Before anything that writes: a killed X server or a stderr whose reader has gone must not end the
  // game by a signal.
  plat::win::IgnoreBrokenPipes();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // The framework builds nodes only through the table of the game's node classes.
  NodeFactory::SetNodeTable(&NodeTable::CreateNode);
  return WinMain(plat::win::GetModuleHandleA(nullptr), nullptr, commandLine.data(), kShowDefault);
}
