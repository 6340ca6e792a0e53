#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "forms/Component.h"
#include "forms/Graphics.h"

class TForm;
struct TPropertyValue;

namespace forms::detail {
class ControlPeer;
class TPropertyTable;
}  // namespace forms::detail

// A control placed on a form. Left and Top are measured from the top-left of
// the form's scrollable client area and do not change when it scrolls. A
// change of text or font resizes the control once the event being handled
// is over (at once outside events).
class TControl : public TComponent {
 public:
  ~TControl() override;

  [[nodiscard]] TForm& Parent() const { return parent_; }

  [[nodiscard]] int Left() const { return left_; }
  [[nodiscard]] int Top() const { return top_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  [[nodiscard]] const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  // True: the control shows its form's font; SetFont clears it.
  [[nodiscard]] bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);

  // Set a property or bind an event (OnClick, say) by its name in a form
  // description: false when the class has none of that name; a value that
  // does not suit the property throws EPropertyValueError.
  bool SetPublishedProperty(std::string_view name, const TPropertyValue& value);
  virtual bool SetPublishedEvent(std::string_view name, TNotifyEvent handler);

  // The form decides where the focus goes (forms/src/Focus.h); a control
  // that cannot take it ignores SetFocus.
  [[nodiscard]] virtual bool CanFocus() const { return false; }
  [[nodiscard]] virtual int TabOrder() const { return 0; }
  virtual void SetFocus() {}
  [[nodiscard]] virtual bool Focused() const { return false; }

  // Multiplies position, size and an own font's height by multiplier /
  // divisor, as the form does when its text is taller or shorter than designed.
  void ScaleBy(int multiplier, int divisor);

  // For the form: its font changed; the widget takes the font (the control
  // fits at the next layout); the layout pass runs (a changed control fits
  // itself); the density or the system's colours changed (as TFormCore's).
  void ParentFontChanged();
  void TakeFont();
  void AdjustPendingSize();
  void DensityChanged();
  void ColorSchemeChanged();

 protected:
  explicit TControl(TForm& parent);

  void AttachPeer(std::unique_ptr<forms::detail::ControlPeer> peer);
  [[nodiscard]] forms::detail::ControlPeer& Peer() const { return *peer_; }

  // The class's published properties; a class with its own starts from its base's table.
  [[nodiscard]] virtual const forms::detail::TPropertyTable& PublishedProperties() const;
  [[nodiscard]] static const forms::detail::TPropertyTable& ControlProperties();

  // At the layout after the text or font changed: an auto-sizing control fits itself.
  virtual void AdjustSize() {}
  // Asks for AdjustSize at the form's next layout.
  void RequestAdjustSize();
  // The caption grew at its end by `appended`; overridden where the peer can append.
  virtual void ShowAppended(std::string_view appended);

 private:
  void ApplyFont();

  TForm& parent_;
  std::unique_ptr<forms::detail::ControlPeer> peer_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string caption_;
  TFont font_;
  bool parentFont_ = true;
  bool adjustPending_ = false;
};
