#pragma once

// Drives a form the way a user does, through the back end's own input
// events, so that tests meet the same paths as mouse and keyboard. Each
// back end has its own implementation in a folder of its name.

#include <functional>
#include <string>

class TForm;
class TControl;

namespace test_driver {

// Enter, Space and the keypad's Enter press a focused button; the others
// must not.
enum class TKey { Enter, Space, KeypadEnter, Tab, Escape, LetterA };

// A key press and release, sent to whichever control of `form` holds the
// keyboard focus. Returns false when no control of it does.
bool PressKey(TForm& form, TKey key);

// One of the form's scroll bars as the toolkit shows it: whether it shows,
// how far it scrolls, its page and where it stands.
enum class TAxis { Horizontal, Vertical };
struct TNativeScrollBar {
  bool Visible = false;
  int MaxPosition = 0;
  int Page = 0;
  int Position = 0;
};
TNativeScrollBar NativeScrollBar(TForm& form, TAxis axis);

// A left click in the middle of `control`.
void ClickWithMouse(TControl& control);
// A left click at a point of the form's visible client area (client
// coordinates, after scrolling).
void ClickAt(TForm& form, int x, int y);

// One notch of the mouse wheel over the form's client area: turned away
// from the user or towards them, or tilted, with Shift held or not.
enum class TWheelMotion { Away, Towards, TiltLeft, TiltRight };
void TurnWheel(TForm& form, TWheelMotion motion, bool shift);

// Minimises the form's window and restores it, as from a task bar.
void MinimiseAndRestore(TForm& form);
// Takes the keyboard focus from the form's controls, leaving the window
// active, as a window manager may on deactivating and reactivating it.
void DropFocus(TForm& form);

// A rectangle of pixels: logical ones (1/96 inch, the form's own) or the
// device's, which they map to on the form's screen, as each function says.
struct TRectangle {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The area left to windows on the screen the form's window stands on, in
// logical pixels.
TRectangle AvailableScreenArea(TForm& form);
// The same area in device pixels.
TRectangle DeviceAvailableScreenArea(TForm& form);

// The pixel density the form's window is drawn at, in pixels per inch.
int DevicePixelsPerInch(TForm& form);
// The window's outer rectangle in device pixels, frame included where the
// platform has one.
TRectangle DeviceOuterBounds(TForm& form);
// The control's rectangle in device pixels, from the client area's
// top-left corner.
TRectangle DeviceBounds(const TControl& control);

// Runs `action`; an error box that opens meanwhile is read and dismissed,
// and its message passed to `seen`, if given, as soon as it is read (for an
// action that ends the process). Returns the box's message, or nothing when
// no box opened.
std::string DismissErrorBoxDuring(const std::function<void()>& action,
                                  const std::function<void(const std::string&)>& seen = {});

// The text the control's widget holds, as a screen reader would read it.
std::string DisplayedText(const TControl& control);

// The number of pixels in a rectangle of the form's visible client area
// (client coordinates, after scrolling) that differ from the form's colour.
int InkedPixels(TForm& form, int left, int top, int width, int height);

// Lets the back end handle every message waiting, repaints included.
void Settle();

}  // namespace test_driver
