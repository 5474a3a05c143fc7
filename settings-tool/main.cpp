// The settings tool's entry: the application object does the work.
#include "platform/mfc/WinApp.h"
#include "platform/win/kernel/BrokenPipe.h"
#include "settings-tool/ConfigResources.h"

int main(int argc, char** argv) {
  // Before anything that writes: a killed X server or a stderr whose reader has gone must not end the
  // tool by a signal.
  plat::win::IgnoreBrokenPipes();
  return plat::mfc::AfxWinMain(&ConfigResources(), argc, argv);
}
