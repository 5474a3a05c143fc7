// The X display the dialogs and message boxes need, and the code-page text FLTK is given.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/kernel/DisplayReach.h"

class Fl_Window;
struct _XDisplay;

namespace plat::mfc::detail {

// Opens the X display for FLTK, once it can be reached. False when DISPLAY is unset or empty or its server
// cannot be reached: FLTK would end the process itself then, so nothing of FLTK runs without a display.
// A failure is the answer for the same DISPLAY from then on: the display is opened once.
// Once open, a connection to the X server that breaks (the server killed, a session that ends) ends
// the tool at once, with one line on stderr,
//   ERROR: The display went away; the settings tool ends.
// and status kDisplayLostStatus; whatever the dialog held is not written.
bool OpenDisplay();
using plat::win::kDisplayLostStatus;

// The handler OpenDisplay installs, which Xlib calls with the connection that broke; it does not
// return.
int EndOnLostDisplay(_XDisplay* display);

// A display opens and PILO_NO_DIALOGS is not "1" (tests under Xvfb silence the boxes with it).
bool CanShowMessageBoxes();

// Sets a window's title. FLTK 1.3 stores the UTF-8 bytes in WM_NAME as if they were Latin-1, so
// a title with accents would read garbled to whatever reads that property (pagers, xdotool); once
// the window exists the property is set again the way the X library encodes a UTF-8 title.
void SetWindowTitle(Fl_Window& window, const std::string& utf8);

// Text in the program's code page as the UTF-8 FLTK draws.
std::string Utf8FromCodePage(std::string_view text);

// The same for a widget label, with "@" doubled so that no text is read as a symbol name.
std::string LabelFromCodePage(std::string_view text);

}  // namespace plat::mfc::detail

namespace plat::mfc {

// Why the dialogs' display could not be opened, in the words the game uses ("no X server answers on
// DISPLAY ":4"", "DISPLAY is not set", ...); empty while it is open or before an open was made.
std::string WhyNoDisplay();

}  // namespace plat::mfc
