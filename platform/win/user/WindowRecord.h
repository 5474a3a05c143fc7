// What a window handle designates: the stand-in's record of the one SDL window, shared by the
// window and message-queue calls.
#pragma once

#include "platform/win/user/Window.h"

namespace plat::win {

struct WindowHandle {
  WNDPROC procedure = nullptr;
  LONG style = 0;
  LONG exStyle = 0;
  // Made by CreateWindowExA: the queue turns SDL's events into messages for it.
  bool created = false;
  // SDL's video subsystem was started for the window and ends with it.
  bool startedVideo = false;
  // The window's own video mode, as CreateWindowExA set it.
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

// The one window: SDL 1.2 has a single video mode per process.
WindowHandle& TheWindow();

// The window CreateWindowExA made, while it exists.
HWND CreatedWindow();

// Puts back the window's own video mode where a full-screen one (a full-screen device's) replaced
// it: Windows gives a full-screen program's display back to the desktop when the program loses the
// focus, and the device finds itself lost. Nothing without such a window or full-screen mode.
void GiveScreenToDesktop();

}  // namespace plat::win
