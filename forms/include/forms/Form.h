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
class TButton;
struct TPropertyValue;
struct TObjectDescription;

namespace forms::detail {
class FormPeer;
enum class TScrollAxis;
}  // namespace forms::detail

// One of the form's automatic scroll bars. Range is the extent of the
// controls along its axis; the bar shows while the range passes the client
// area.
class TControlScrollBar {
 public:
  [[nodiscard]] int Range() const { return range_; }
  [[nodiscard]] int Position() const;
  void SetPosition(int position);
  [[nodiscard]] bool IsScrollBarVisible() const;

 private:
  friend class TForm;
  enum class TKind { Horizontal, Vertical };
  TControlScrollBar(TForm& form, TKind kind) : form_(form), kind_(kind) {}
  [[nodiscard]] forms::detail::TScrollAxis Axis() const;

  TForm& form_;
  TKind kind_;
  int range_ = 0;
};

// A top-level window that builds itself from a form description.
//
// Left, Top, Width and Height are the window's outer rectangle, frame and
// title bar included. A derived class publishes its fields and handlers
// and reads its description from its constructor:
//
//   TForm1::TForm1(TComponent* owner) : TForm(owner) { ReadFormResource(*this, Published()); }
class TForm : public TComponent {
 public:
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

  [[nodiscard]] bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool autoScroll);
  [[nodiscard]] bool Scaled() const { return scaled_; }
  [[nodiscard]] int PixelsPerInch() const { return pixelsPerInch_; }
  [[nodiscard]] int TextHeight() const { return textHeight_; }

  [[nodiscard]] TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }
  [[nodiscard]] TControlScrollBar& VertScrollBar() { return vertScrollBar_; }

  // The controls in the order the description created them.
  [[nodiscard]] const std::vector<TControl*>& Controls() const { return controls_; }
  // The control that has, or gets when the window opens, the keyboard focus.
  [[nodiscard]] TControl* ActiveControl() const;

  void Show();
  // Closes the window. Closing the application's main form ends its loop.
  void Close();
  [[nodiscard]] bool Visible() const;

  // Builds the form from a description held as text: sets the form's own
  // properties, creates each control by its class name, hands it to the
  // published field of its name and binds its events to published methods.
  // Anything the form cannot bind is an EFormDescriptionError.
  void ReadDescription(std::string_view text, std::string_view source,
                       const TPublishedBinding& published);

  bool SetPublishedProperty(std::string_view name, const TPropertyValue& value);

  // For the controls and back ends of the forms layer.
  [[nodiscard]] forms::detail::FormPeer& Peer() const { return *peer_; }
  [[nodiscard]] bool Loading() const { return loading_; }
  void ControlBoundsChanged();
  void RegisterControl(TControl& control);
  void DoClose();
  // The window became active or was restored: the keyboard goes back to
  // the active control, the only place where it does anything.
  void FocusActiveControl();

 protected:
  // Reads the description that the program carries as the resource named
  // after the form's class in capitals (TForm1: "TFORM1").
  template <class Form>
  void ReadFormResource(Form& form, const TPublished<Form>& published) {
    ReadResource(TPublishedBinding(form, published));
  }

 private:
  void ReadResource(const TPublishedBinding& published);
  void ReadObject(const TObjectDescription& object, std::string_view source,
                  const TPublishedBinding& published);
  void ApplyScaling();
  void UpdateScrollRange();

  std::unique_ptr<forms::detail::FormPeer> peer_;
  std::vector<TControl*> controls_;
  std::string caption_;
  TColor color_ = clBtnFace;
  TFont font_;
  bool autoScroll_ = true;
  bool scaled_ = true;
  bool oldCreateOrder_ = false;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool loading_ = false;
  bool placed_ = false;
  TControlScrollBar horzScrollBar_{*this, TControlScrollBar::TKind::Horizontal};
  TControlScrollBar vertScrollBar_{*this, TControlScrollBar::TKind::Vertical};
};
