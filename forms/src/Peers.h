#pragma once

// The seam between the core and a back end, which implements each peer in a
// file of its name (failures inside the toolkit's events: EventDelivery.h).
// Coordinates and font heights are logical pixels; a back end maps them to
// the device's. Control bounds are in the form's scrollable client area,
// unscrolled: a back end that scrolls by moving child windows subtracts the
// scroll position itself.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"
#include "ScrollModel.h"
#include "forms/Graphics.h"

class TForm;
class TButton;

namespace forms::detail {

class TPeer {
 public:
  TPeer() = default;
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;
  virtual ~TPeer() = default;
};

class ControlPeer : public TPeer {
 public:
  virtual void SetBounds(const TRect& bounds) = 0;
  // Either shows the new text or, if it throws, leaves the old one shown.
  virtual void SetText(std::string_view utf8) = 0;
  virtual void SetFont(const TFont& font) = 0;
};

// A control whose size follows its text.
class LabelPeer : public ControlPeer {
 public:
  // The text grew at its end by `utf8`, which starts on a character
  // boundary; if it throws, the old text stays shown.
  virtual void AppendText(std::string_view utf8) = 0;
  // The text's advance width on one line and the font's line height, in the
  // current font; only what changed since the last call is measured. Should
  // measuring fail, what the control shows stays as it was.
  [[nodiscard]] virtual TSize MeasureText() = 0;
};

// A control that takes the keyboard focus.
class ButtonPeer : public ControlPeer {
 public:
  virtual void SetFocus() = 0;
  [[nodiscard]] virtual bool Focused() const = 0;
};

class FormPeer : public TPeer {
 public:
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetColor(TColor color) = 0;

  // The outer rectangle, frame and title bar included, on the screen.
  virtual void SetOuterBounds(const TRect& bounds) = 0;
  [[nodiscard]] virtual TRect OuterBounds() const = 0;
  // Each screen's area left to windows, in device pixels, and how
  // SetOuterBounds maps a coordinate or length of the outer rectangle there.
  [[nodiscard]] virtual std::vector<TRect> AvailableScreenAreas() const = 0;
  [[nodiscard]] virtual int ToDevicePixels(int logical) const = 0;
  // The client area as it would be with no scroll bar shown, and the room
  // a vertical bar takes across (Width) and a horizontal one down (Height).
  // When either changes, the window calls TFormCore::ClientResized.
  [[nodiscard]] virtual TSize ClientSizeWithoutBars() const = 0;
  [[nodiscard]] virtual TSize ScrollBarThickness() const = 0;
  // Shows the bars and scrolls the controls as `model` says. The user's
  // scrolling goes to TFormCore::ScrollTo, ScrollStep or Wheel.
  virtual void ApplyScroll(const TScrollModel& model) = 0;

  // The height of a line of text ("0") in `font` on this screen.
  [[nodiscard]] virtual int TextHeight(const TFont& font) const = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  [[nodiscard]] virtual bool Visible() const = 0;

  virtual std::unique_ptr<LabelPeer> CreateLabel() = 0;
  virtual std::unique_ptr<ButtonPeer> CreateButton(TButton& button) = 0;
};

class ApplicationPeer : public TPeer {
 public:
  // The executable's name without directory or extension.
  [[nodiscard]] virtual std::string ProgramName() const = 0;
  // The text of the program's resource `name`; throws std::runtime_error
  // when the program carries none of that name.
  [[nodiscard]] virtual std::string LoadTextResource(std::string_view name) const = 0;

  virtual std::unique_ptr<FormPeer> CreateForm(TForm& form) = 0;

  // Dispatches messages until Quit.
  virtual void RunLoop() = 0;
  virtual void Quit() = 0;
  virtual void ProcessMessages() = 0;

  // A modal error box; returns once the user has dismissed it.
  virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
  // The last resort when ShowErrorBox failed (out of memory, say): tells the
  // user without allocating, in a box where the platform can, else on stderr.
  virtual void ShowErrorWithoutAllocating(const char* title, const char* message) noexcept = 0;
};

// Made by the back end chosen at build time.
std::unique_ptr<ApplicationPeer> CreateApplicationPeer();

}  // namespace forms::detail
