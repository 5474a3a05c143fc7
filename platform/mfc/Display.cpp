// The X display the dialogs and message boxes need, and the code-page text FLTK is given.
#include "platform/mfc/Display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/kernel/CodePage.h"
#include "platform/win/kernel/DisplayReach.h"

namespace plat::mfc {
namespace {

// The outcome of the last open, and the DISPLAY it was made for.
std::optional<plat::win::DisplayOpenResult> gOutcome;
std::string gTriedName;

}  // namespace

std::string WhyNoDisplay() {
  if (!gOutcome) return {};
  return plat::win::DisplayOpenFailureText(gTriedName.c_str(), *gOutcome);
}

}  // namespace plat::mfc

namespace plat::mfc::detail {

// Ended at once: this runs inside the X library, under FLTK's event loop or a drawing call, and the
// destructors of static objects (FLTK's among them) would talk to the display again. Nothing is lost:
// the settings file is written only after the dialog has closed, without the display, and stderr
// holds no buffer.
int EndOnLostDisplay(Display*) {
  plat::win::EndForLostDisplay("ERROR: The display went away; the settings tool ends.\n");
}

bool OpenDisplay() {
  if (gOutcome == plat::win::DisplayOpenResult::kOpened) return true;
  const char* name = std::getenv("DISPLAY");
  const std::string named = name ? name : "";
  // A display that could not be reached is not tried again for the same DISPLAY: the "Error" box that
  // says so would otherwise wait out the retries once more, and ask a refusing server again.
  if (gOutcome && named == gTriedName) return false;
  gTriedName = named;
  if (named.empty()) {
    gOutcome = plat::win::DisplayOpenResult::kNoServer;
    return false;
  }
  // A server that has just lost its last client resets, and turns away whoever connects meanwhile.
  Display* display = nullptr;
  gOutcome = plat::win::OpenDisplayRetryingRefused(name, [&] {
    display = XOpenDisplay(name);
    return display != nullptr;
  });
  if (!display) return false;
  // FLTK keeps it to the end of the process. The tool's handler for the display's loss goes in after
  // FLTK has the display: FLTK 1.3, handed one, puts in none of its own, but 1.4 puts in its own
  // whenever it opens a display. Xlib's would say only that the connection broke.
  fl_open_display(display);
  XSetIOErrorHandler(&EndOnLostDisplay);
  return true;
}

bool CanShowMessageBoxes() {
  const char* silenced = std::getenv("PILO_NO_DIALOGS");
  if (silenced && std::strcmp(silenced, "1") == 0) return false;
  return OpenDisplay();
}

void SetWindowTitle(Fl_Window& window, const std::string& utf8) {
  window.copy_label(utf8.c_str());
  if (!window.shown()) return;
  Xutf8SetWMProperties(fl_display, fl_xid(&window), utf8.c_str(), utf8.c_str(), nullptr, 0, nullptr, nullptr,
                       nullptr);
}

std::string Utf8FromCodePage(std::string_view text) {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int units = plat::win::MultiByteToWideChar(plat::win::CP_ACP, 0, text.data(), count, nullptr, 0);
  if (units <= 0) return {};
  std::vector<plat::win::WCHAR> wide(static_cast<size_t>(units));
  plat::win::MultiByteToWideChar(plat::win::CP_ACP, 0, text.data(), count, wide.data(), units);
  const int bytes =
      plat::win::WideCharToMultiByte(plat::win::CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<size_t>(bytes), '\0');
  plat::win::WideCharToMultiByte(plat::win::CP_UTF8, 0, wide.data(), units, utf8.data(), bytes, nullptr,
                                 nullptr);
  return utf8;
}

std::string LabelFromCodePage(std::string_view text) {
  std::string label;
  for (char c : Utf8FromCodePage(text)) {
    label += c;
    if (c == '@') label += '@';
  }
  return label;
}

}  // namespace plat::mfc::detail
