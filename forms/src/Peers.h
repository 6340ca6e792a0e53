#pragma once

// The seam between the toolkit-neutral forms layer and a back end. Every
// back end implements these three interfaces, in files of the same names:
// ApplicationPeer.cpp, FormPeer.cpp, LabelPeer.cpp, ButtonPeer.cpp.
//
// Coordinates are pixels. Control bounds are in the form's scrollable
// client area, unscrolled: a back end that scrolls by moving native child
// windows subtracts the scroll position itself.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Graphics.h"

class TForm;
class TLabel;
class TButton;
class TObject;

namespace forms::detail {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TSize {
  int Width = 0;
  int Height = 0;
};

enum class TScrollAxis { Horizontal, Vertical };

class ControlPeer {
 public:
  ControlPeer() = default;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;
  virtual ~ControlPeer() = default;

  virtual void SetBounds(const TRect& bounds) = 0;
  // Either shows the new text or, if it throws, leaves the old one shown.
  virtual void SetText(const std::string& utf8) = 0;
  virtual void SetFont(const TFont& font) = 0;
  // The size `utf8` takes on one line in the control's current font: its
  // advance width and the font's line height.
  [[nodiscard]] virtual TSize MeasureText(const std::string& utf8) const = 0;
  virtual void SetFocus() = 0;
  [[nodiscard]] virtual bool Focused() const = 0;
};

class FormPeer {
 public:
  FormPeer() = default;
  FormPeer(const FormPeer&) = delete;
  FormPeer& operator=(const FormPeer&) = delete;
  virtual ~FormPeer() = default;

  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetFont(const TFont& font) = 0;

  // The outer rectangle, frame and title bar included, on the screen.
  virtual void SetOuterBounds(const TRect& bounds) = 0;
  [[nodiscard]] virtual TRect OuterBounds() const = 0;
  // Each screen's area left to windows (the screen less its panels or task
  // bar), in the coordinates of SetOuterBounds.
  [[nodiscard]] virtual std::vector<TRect> AvailableScreenAreas() const = 0;
  // The client area's visible size, scroll bars excluded.
  [[nodiscard]] virtual TSize ClientSize() const = 0;

  // The area the controls cover, from the client's top-left. With automatic
  // scrolling on, a scroll bar shows while the extent passes the client
  // area along its axis; off, no scroll bar shows.
  virtual void SetScrollExtent(TSize extent, bool autoScroll) = 0;
  [[nodiscard]] virtual bool ScrollBarVisible(TScrollAxis axis) const = 0;
  [[nodiscard]] virtual int ScrollPosition(TScrollAxis axis) const = 0;
  virtual void SetScrollPosition(TScrollAxis axis, int position) = 0;

  // The height of a line of text ("0") in `font` on this screen.
  [[nodiscard]] virtual int TextHeight(const TFont& font) const = 0;
  [[nodiscard]] virtual int ScreenPixelsPerInch() const = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  [[nodiscard]] virtual bool Visible() const = 0;

  virtual std::unique_ptr<ControlPeer> CreateLabel(TLabel& label) = 0;
  virtual std::unique_ptr<ControlPeer> CreateButton(TButton& button) = 0;
};

class ApplicationPeer {
 public:
  ApplicationPeer() = default;
  ApplicationPeer(const ApplicationPeer&) = delete;
  ApplicationPeer& operator=(const ApplicationPeer&) = delete;
  virtual ~ApplicationPeer() = default;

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
};

// Made by the back end chosen at build time.
std::unique_ptr<ApplicationPeer> CreateApplicationPeer();

// Runs an event handler on behalf of the toolkit. Whatever it throws stops
// here and goes to the application's exception report, so that no
// exception unwinds through the toolkit's own frames.
void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept;

}  // namespace forms::detail
