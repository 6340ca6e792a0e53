#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Backend.h"
#include "FormWindow.h"
#include "ScrollModel.h"

namespace forms::qt {

// Qt's own pixels lie on a screen's device pixels so: the screen's top-left
// corner keeps its device position, and each coordinate beyond it, and each
// length, is scaled by the screen's device pixel ratio and rounded (qRound).
// The numbers here are those of a screen at the origin, where that is
// exact; on a screen elsewhere they differ from its own by the shift of its
// corner, a whole pixel wherever the corner's scaled position is one.
int ToScreenDevicePixels(int toolkit, qreal ratio) {
  const double scaled = toolkit * ratio;
  if (scaled >= std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (scaled <= -std::numeric_limits<int>::max()) {
    return -std::numeric_limits<int>::max();
  }
  return qRound(scaled);
}

namespace {

using forms::detail::TRect;
using forms::detail::TSize;

// A screen's area left to windows in device pixels. Qt gives it only in
// device-independent ones, each edge and length rounded from the device's
// (fromNative: qRound of the device number over the ratio), which leaves
// each edge known to within a pixel or two at a fractional ratio: the part
// that surely lies inside the area.
TRect DeviceAvailableArea(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const QPoint origin = screen.geometry().topLeft();
  const qreal ratio = screen.devicePixelRatio();
  if (ratio == 1.0) {
    return {area.x(), area.y(), area.width(), area.height()};
  }
  const auto axis = [ratio](int start, int length, int corner) {
    const int from = start - corner;
    // Device offsets n with qRound(n / ratio) == from lie in
    // [ratio (from - 1/2), ratio (from + 1/2)); lengths likewise.
    const auto nearest = static_cast<int>(std::ceil(ratio * (from + 0.5))) - 1;
    const auto farthest = static_cast<int>(std::ceil(ratio * (from - 0.5))) +
                          static_cast<int>(std::ceil(ratio * (length - 0.5)));
    const int shift = ToScreenDevicePixels(corner, ratio);
    const int low = shift + std::max(0, nearest);
    return std::pair{low, std::max(0, shift + farthest - low)};
  };
  const auto [left, width] = axis(area.x(), area.width(), origin.x());
  const auto [top, height] = axis(area.y(), area.height(), origin.y());
  return {left, top, width, height};
}

class FormPeer final : public forms::detail::FormPeer {
 public:
  explicit FormPeer(TForm& form) : window_(std::make_unique<FormWindow>(form)) {}

  void SetCaption(const std::string& utf8) override { window_->setWindowTitle(ToQString(utf8)); }

  void SetColor(TColor color) override { window_->SetColor(color); }

  void SetOuterBounds(const TRect& bounds) override { window_->SetOuterBounds(bounds); }

  [[nodiscard]] TRect OuterBounds() const override { return window_->OuterBounds(); }

  [[nodiscard]] std::vector<TRect> AvailableScreenAreas() const override {
    std::vector<TRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
      areas.push_back(DeviceAvailableArea(*screen));
    }
    return areas;
  }

  // The window's outer corner and size go to Qt at the scale of the screen
  // it stands on, and Qt maps them on by that screen's ratio.
  [[nodiscard]] int ToDevicePixels(int logical) const override {
    const QScreen* screen = window_->screen();
    return ToScreenDevicePixels(ScaleOn(screen).ToToolkit(logical),
                                screen != nullptr ? screen->devicePixelRatio() : 1.0);
  }

  [[nodiscard]] TSize ClientSizeWithoutBars() const override {
    // The scroll area has no frame: its whole inside is the client area.
    return window_->Scale().ToLogical(TSize{window_->width(), window_->height()});
  }

  [[nodiscard]] TSize ScrollBarThickness() const override {
    // What the scroll area gives a bar that shows.
    return window_->Scale().ToLogical(TSize{window_->verticalScrollBar()->sizeHint().width(),
                                            window_->horizontalScrollBar()->sizeHint().height()});
  }

  void ApplyScroll(const forms::detail::TScrollModel& model) override { window_->Apply(model); }

  // In logical pixels: the font at its logical height. Only a substituted
  // face makes it differ from the designed height.
  [[nodiscard]] int TextHeight(const TFont& font) const override {
    return LineHeight(ToQFont(font));
  }

  void Show() override {
    window_->Showing();
    window_->show();
    window_->raise();
    window_->activateWindow();
  }

  void Hide() override { window_->hide(); }

  [[nodiscard]] bool Visible() const override { return window_->isVisible(); }

  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override {
    return CreateLabelPeer(window_->Client(), window_->Scale(), window_->Surface());
  }

  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override {
    return CreateButtonPeer(button, window_->Client(), window_->Scale());
  }

 private:
  std::unique_ptr<FormWindow> window_;
};

}  // namespace

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace forms::qt
