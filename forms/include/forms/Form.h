#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Component.h"
#include "forms/Graphics.h"
#include "forms/Published.h"

class TControl;
class TForm;
struct TPropertyValue;

namespace forms::detail {
class TFormCore;
class TPropertyTable;
enum class TScrollAxis;
[[nodiscard]] TFormCore& CoreOf(const TForm& form);
}  // namespace forms::detail

// One of the form's automatic scroll bars: Range is the controls' extent
// along its axis, and the bar shows while it passes the client area.
class TControlScrollBar {
 public:
  [[nodiscard]] int Range() const;
  [[nodiscard]] int Position() const;
  void SetPosition(int position);
  [[nodiscard]] bool IsScrollBarVisible() const;

 private:
  friend class TForm;
  TControlScrollBar(TForm& form, forms::detail::TScrollAxis axis) : form_(form), axis_(axis) {}

  TForm& form_;
  forms::detail::TScrollAxis axis_;
};

// A top-level window that builds itself from a form description. Left, Top,
// Width and Height are its outer rectangle, frame and title bar included. A
// derived class publishes its fields and handlers and reads its description
// from its constructor:
//
//   TForm1::TForm1(TComponent* owner) : TForm(owner) { ReadFormResource(Published()); }
class TForm : public TComponent {
 public:
  // `owner`: who Owns the form (CreateForm's application); the form keeps no pointer to it.
  explicit TForm(TComponent* owner);
  ~TForm() override;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  [[nodiscard]] int Left() const;
  [[nodiscard]] int Top() const;
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  void SetBounds(int left, int top, int width, int height);
  [[nodiscard]] int ClientWidth() const;
  [[nodiscard]] int ClientHeight() const;

  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor color);
  [[nodiscard]] const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  [[nodiscard]] TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }
  [[nodiscard]] TControlScrollBar& VertScrollBar() { return vertScrollBar_; }

  // The controls in the order the description created them.
  [[nodiscard]] const std::vector<TControl*>& Controls() const;
  // The control that has, or gets when the window opens, the keyboard focus.
  [[nodiscard]] TControl* ActiveControl() const;

  void Show();
  // Closes the window. Closing the application's main form ends its loop.
  void Close();
  [[nodiscard]] bool Visible() const;

  // Builds the form from a description held as text: its own properties,
  // each control by class name into the published field of its name, events
  // bound to published methods. Anything unbound is an EFormDescriptionError.
  void ReadDescription(std::string_view text, std::string_view source,
                       const TPublishedClass& published);

  // Sets a property by its name in a form description; false for a name
  // the form does not publish.
  bool SetPublishedProperty(std::string_view name, const TPropertyValue& value);

 protected:
  // Reads the description that the program carries as the resource named
  // after the form's class in capitals (TForm1: "TFORM1").
  void ReadFormResource(const TPublishedClass& published);

 private:
  friend forms::detail::TFormCore& forms::detail::CoreOf(const TForm& form);

  [[nodiscard]] static const forms::detail::TPropertyTable& FormProperties();
  void ApplyScaling();

  // First of all, and last to go: the controls' widgets live in its window.
  std::unique_ptr<forms::detail::TFormCore> core_;
  std::string caption_;
  // The outer rectangle as the description and SetBounds gave it; the
  // window's own may differ once the user has moved or resized it.
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TColor color_ = clBtnFace;
  TFont font_;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool placed_ = false;
  TControlScrollBar horzScrollBar_;
  TControlScrollBar vertScrollBar_;
};
