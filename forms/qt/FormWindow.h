#pragma once

// The form's window, which is its peer: a scroll area whose inner widget
// holds the controls and is exactly as large as the area they cover. The
// form's scroll model says which bars show and where; the scroll area draws
// them and reports what the user does. Logical pixels map to Qt's by the
// scale of the window's screen, for it and its controls. What the core asks
// of it is in FormPeer.cpp, what Qt tells it in FormWindow.cpp.

#include <QMargins>
#include <QMetaObject>
#include <QScrollArea>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "FormCore.h"
#include "ScrollModel.h"

class QScrollBar;
class TForm;

namespace forms::qt {

class FormWindow final : public QScrollArea, public forms::detail::FormPeer {
 public:
  explicit FormWindow(TForm& form);

  void SetCaption(const std::string& utf8) override;
  void SetColor(TColor color) override;
  void SetOuterBounds(const forms::detail::TRect& bounds) override;
  // Where Qt's pixels are larger than logical ones, more than one logical
  // value maps to the same: one that stands as it was set reads back so.
  [[nodiscard]] forms::detail::TRect OuterBounds() const override;
  [[nodiscard]] std::vector<forms::detail::TRect> AvailableScreenAreas() const override;
  [[nodiscard]] int ToDevicePixels(int logical) const override;
  [[nodiscard]] forms::detail::TSize ClientSizeWithoutBars() const override;
  [[nodiscard]] forms::detail::TSize ScrollBarThickness() const override;
  void ApplyScroll(const forms::detail::TScrollModel& model) override;
  [[nodiscard]] int TextHeight(const TFont& font) const override;
  // From here the window follows its screen's density; it takes the client
  // size its frame leaves where the window manager tells it before the map.
  void Show() override;
  void Hide() override;
  [[nodiscard]] bool Visible() const override;
  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override;
  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // Tab and Shift+Tab move the focus where the form says, never to the
  // window's own widgets, and from then on show it, as Qt's own Tab does.
  bool focusNextPrevChild(bool next) override;

 private:
  [[nodiscard]] QScrollBar* Bar(forms::detail::TScrollAxis axis) const;
  void FocusFollows();
  // When the frame is first known after the map, the outer size is made
  // good, once; later changes of the frame (maximised, say) are the user's.
  void FrameMayBeKnown();
  // The client size that the frame leaves of the outer size, in device
  // pixels, and the window at the outer corner.
  void FitOuterBounds();
  // The bar's value as the form's position. Its range and the form's may end
  // a pixel apart (the bar's thickness rounds): their ends stand for each
  // other, so that a form at its end shows its far edge and a bar at its end.
  [[nodiscard]] int LogicalPosition(forms::detail::TScrollAxis axis, int value) const;
  void SetLineSteps();
  // Takes its screen's density, now and whenever it changes (Xft.dpi, say).
  void FollowScreen();
  [[nodiscard]] qreal ScreenRatio() const;
  // At another density (Qt's ratio or the layer's scale) the window keeps
  // its logical size, and its controls their logical places and fonts.
  void Rescale();
  void KeepLogicalSize(forms::detail::TSize logical);

  TForm& form_;
  forms::detail::TFormCore& core_;
  QWidget* client_;
  forms::detail::TToolkitScale scale_;
  qreal ratio_;
  std::optional<forms::detail::TSize> logicalSize_;
  std::optional<QSize> carriedOver_;
  forms::detail::TRect outer_;
  TColor surface_ = clBtnFace;
  std::optional<WindowFrame> frame_;
  bool frameUnknown_ = true;
  // In device pixels: the window manager's answer before the map, then the
  // frame it put around the window; fractions where Qt draws the frame.
  QMarginsF deviceFrame_;
  QMetaObject::Connection densityFollowed_;
};

}  // namespace forms::qt
