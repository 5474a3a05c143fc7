// The modal message box, through which the game reports its fatal errors and a failed save.
#pragma once

#include <string>

#include "platform/win/kernel/WinTypes.h"
#include "platform/win/user/Window.h"

namespace plat::win {

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr int IDOK = 1;

// Writes "caption: text" to stderr always. When a display is available it also shows a modal box
// with an OK button until it is dismissed: Return and Escape press OK, and so does an interrupt or
// terminate signal. Headless (no DISPLAY, SDL's dummy video driver, or PILO_NO_DIALOGS=1) it only
// prints. Only MB_OK boxes exist; the result is IDOK.
// Without an owner the box is a program's last word: the game's window ends first (EndSDLVideo), so
// that no dead window stays behind the box, and a signal ends the program as OK does after it.
// A box owned by the game's window is one that play goes on after: the window stays, and so that the
// box can be seen and answered, a full-screen mode over the window is given back to the desktop first,
// as when the window loses the focus (the device that set it takes it again), while the SDL display's
// own full-screen mode turns into a window on the same surface until the box is answered. A signal
// that closes the box then reaches the program's own handling of it (SDL's asks the game to quit).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Test seam: called with each box's owner, text and caption as it is about to show (once the line is
// on stderr and the window is dealt with), and while it would be up; null for none.
using MessageBoxHookFn = void (*)(HWND owner, const char* text, const char* caption);
void SetMessageBoxHookForTesting(MessageBoxHookFn hook);

namespace detail {
// The box's text as its label shows it: UTF-8 from the code page, every "@" drawn as itself.
std::string MessageBoxLabel(const char* text);
}  // namespace detail

}  // namespace plat::win
