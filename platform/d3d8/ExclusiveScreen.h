// The screen a full-screen device takes through SDL, and gives back when it goes or loses the focus.
#pragma once

#include "platform/d3d8/D3D8Types.h"

namespace plat::d3d8 {

// Direct3D's exclusive mode over SDL 1.2's one video mode. The device that takes the screen sets a
// full-screen video mode of its back buffer's size and depth: SDL picks the display mode, or centres
// the picture on a display that has none of that size. The window's own video mode is kept and put
// back when the device gives the screen back. The window's queue also puts it back when the focus
// goes (as Windows restores the desktop then), so a device holds the screen only while SDL still
// shows the mode it set.

// D3D_OK when the owner now holds the screen in the mode; D3DERR_NOTAVAILABLE when another device
// holds it, no video mode is set to take over, the format has no depth the stand-in stores, or SDL
// cannot set the mode. A failure leaves the screen as it was.
HRESULT TakeScreen(const void* owner, const D3DDISPLAYMODE& mode);
// The window's own video mode again, when the owner took the screen; nothing otherwise.
void GiveScreenBack(const void* owner);
// The owner took the screen and SDL still shows the full-screen mode it set.
bool HoldsScreen(const void* owner);
// The mode of the held screen; FALSE while no device holds it (the desktop's mode is in force).
bool HeldScreenMode(D3DDISPLAYMODE* mode);

}  // namespace plat::d3d8
