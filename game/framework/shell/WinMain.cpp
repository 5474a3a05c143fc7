// The program's entry: one copy at a time, then start-up, the message loop and shut-down.
#include "framework/shell/WinMain.h"

#include <string>

#include "core/Trace.h"
#include "framework/app/RunSeams.h"
#include "framework/shell/WinApp.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Mutex.h"
#include "platform/win/kernel/Random.h"
#include "platform/win/user/MessageBox.h"

using namespace plat::win;

namespace {

constexpr int kFatalErrorStatus = 1;
constexpr const char* kFatalCaption = "Error";

// The box is captioned "Error" and writes its caption before its text on stderr: a thrown text that
// begins with the same word (the duplicate object name's does, since its wording is fixed) loses it
// there, so that the line does not say "Error: Error:".
std::string WithoutCaption(const std::string& text) {
  const std::string lead = std::string(kFatalCaption) + ": ";
  return text.rfind(lead, 0) == 0 ? text.substr(lead.size()) : text;
}

// The reason follows the words, as a refused file's does, so that the player reads it without the
// trace.
std::string NoDisplayText(const std::string& reason) {
  if (reason.empty()) return "No display could be created.";
  return "No display could be created: " + reason + (reason.back() == '.' ? "" : ".");
}

// The text is kept, for a thrown text may lie in a buffer that the shut-down's own errors reuse.
bool RunGame(WinApp& app, HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand,
             std::string& fatalText) {
  try {
    if (!app.Init(instance, previousInstance, commandLine, showCommand)) {
      fatalText = NoDisplayText(app.GetDisplayFault());
      return false;
    }
    app.Run();
    return true;
  } catch (const char* text) {
    fatalText = text ? text : "";
    return false;
  }
}

// Every way out of the program passes here, before the "Error" box too: the nodes and the services
// they reach go in the shut-down's fixed order before any static object does (a node's deactivation
// stops its music and sounds, which the destruction of statics would take in an order of its own),
// and whatever ends the process from then on, the box's own ways out included, finds nothing of the
// game left.
bool EndGame(WinApp& app, bool failed, std::string& fatalText) {
  try {
    app.Shutdown();
    return true;
  } catch (const char* text) {
    if (failed) {
      Qel::Trace("ERROR: The shut-down after the error failed as well: %s\n", text ? text : "");
    } else {
      fatalText = text ? text : "";
    }
    return false;
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "PiloKxMutex");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // A second copy of the game ends silently.
    if (mutex) CloseHandle(mutex);
    return 0;
  }
  if (!mutex) Qel::Trace("WARN: The single-instance lock could not be made; starting without it.\n");

  plat::win::srand(StartSeed());
  InstallFrameTime();

  WinApp& app = GetWinApp();
  std::string fatalText;
  bool clean = RunGame(app, instance, previousInstance, commandLine, showCommand, fatalText);
  clean = EndGame(app, !clean, fatalText) && clean;
  int status = 0;
  if (!clean) {
    app.ShowSystemCursor(true);
    app.RestoreSystemSettings();
    // A fault of the settings that sent the game to the wrong folder is the reason behind the text.
    std::string text = WithoutCaption(fatalText);
    if (!app.GetSettingsFault().empty()) text = app.GetSettingsFault() + "\n" + text;
    MessageBoxA(nullptr, text.c_str(), kFatalCaption, MB_OK);
    status = kFatalErrorStatus;
  }

  if (mutex) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  return status;
}
