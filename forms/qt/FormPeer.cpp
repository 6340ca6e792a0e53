#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "FormWindow.h"

namespace forms::qt {

int ToScreenDevicePixels(int toolkit, qreal ratio) { return qRound(toolkit * ratio); }

namespace {

using forms::detail::TRect;
using forms::detail::TRectPart;
using forms::detail::TScrollAxis;
using forms::detail::TSize;

// A screen's area left to windows, in device pixels: the part that surely
// lies inside it, as Qt gives each edge and length only rounded from the
// device's (qRound of the device number over the ratio).
TRect DeviceAvailableArea(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const QPoint origin = screen.geometry().topLeft();
  const qreal ratio = screen.devicePixelRatio();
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

}  // namespace

void FormWindow::SetCaption(const std::string& utf8) { setWindowTitle(ToQString(utf8)); }

void FormWindow::SetOuterBounds(const TRect& bounds) {
  outer_ = bounds;
  if (!frameUnknown_) {
    if (const std::optional<QMarginsF> frame = frame_->Current()) {
      deviceFrame_ = *frame;
    }
  }
  FitOuterBounds();
}

TRect FormWindow::OuterBounds() const {
  // The size as the device draws it, the frame in its own pixels.
  const qreal ratio = ScreenRatio();
  const auto outerLength = [ratio](int client, qreal frame) {
    return qRound((ToScreenDevicePixels(client, ratio) + frame) / ratio);
  };
  const TRect toolkit{frameGeometry().x(), frameGeometry().y(),
                      outerLength(width(), deviceFrame_.left() + deviceFrame_.right()),
                      outerLength(height(), deviceFrame_.top() + deviceFrame_.bottom())};
  const TRect set = scale_.ToToolkitWindow(outer_);
  TRect logical = scale_.ToLogical(toolkit);
  for (const TRectPart value : {&TRect::Left, &TRect::Top, &TRect::Width, &TRect::Height}) {
    if (toolkit.*value == set.*value) {
      logical.*value = outer_.*value;
    }
  }
  return logical;
}

void FormWindow::SetColor(TColor color) {
  surface_ = color;
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  viewport()->setPalette(palette);
}

std::vector<TRect> FormWindow::AvailableScreenAreas() const {
  std::vector<TRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(DeviceAvailableArea(*screen));
  }
  return areas;
}

// Qt takes the outer corner and size at its screen's scale, and maps them
// on by that screen's ratio.
int FormWindow::ToDevicePixels(int logical) const {
  return ToScreenDevicePixels(ScaleOn(screen()).ToToolkit(logical), ScreenRatio());
}

// The scroll area has no frame: its whole inside is the client area.
TSize FormWindow::ClientSizeWithoutBars() const {
  return scale_.ToLogical(TSize{width(), height()});
}

// What the scroll area gives a bar that shows.
TSize FormWindow::ScrollBarThickness() const {
  return scale_.ToLogical(
      TSize{verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()});
}

void FormWindow::ApplyScroll(const forms::detail::TScrollModel& model) {
  const auto& horizontal = model.Axis(TScrollAxis::Horizontal);
  const auto& vertical = model.Axis(TScrollAxis::Vertical);
  const auto policy = [](bool visible) {
    return visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  };
  if (horizontalScrollBarPolicy() != policy(horizontal.Visible)) {
    setHorizontalScrollBarPolicy(policy(horizontal.Visible));
  }
  if (verticalScrollBarPolicy() != policy(vertical.Visible)) {
    setVerticalScrollBarPolicy(policy(vertical.Visible));
  }
  // The scroll area takes its bars' ranges from this size at once: the
  // extent less the page, as the model has it.
  const QSize extent(scale_.ToToolkit(horizontal.Extent), scale_.ToToolkit(vertical.Extent));
  if (client_->size() != extent) {
    client_->resize(extent);
  }
  for (const TScrollAxis axis : {TScrollAxis::Horizontal, TScrollAxis::Vertical}) {
    // A bar that already stands where the model says, to the logical
    // pixel, stays: moved by rounding, it would report a new position.
    QScrollBar* bar = Bar(axis);
    const forms::detail::TScrollAxisState& state = model.Axis(axis);
    if (LogicalPosition(axis, bar->value()) != state.Position) {
      bar->setValue(state.Position > 0 && state.Position >= state.MaxPosition()
                        ? bar->maximum()
                        : scale_.ToToolkit(state.Position));
    }
  }
}

// In logical pixels, the font unscaled; only a substituted face makes it
// differ from the font's height.
int FormWindow::TextHeight(const TFont& font) const { return LineHeight(ToQFont(font)); }

void FormWindow::Show() {
  FollowScreen();
  if (frameUnknown_ && !isVisible()) {
    if (const std::optional<QMarginsF> frame = frame_->AnswerBeforeMapping()) {
      deviceFrame_ = *frame;
      FitOuterBounds();
    }
  }
  show();
  raise();
  activateWindow();
}

void FormWindow::Hide() { hide(); }

bool FormWindow::Visible() const { return isVisible(); }

std::unique_ptr<forms::detail::LabelPeer> FormWindow::CreateLabel() {
  return CreateLabelPeer(*client_, scale_, surface_);
}

std::unique_ptr<forms::detail::ButtonPeer> FormWindow::CreateButton(TButton& button) {
  return CreateButtonPeer(button, *client_, scale_);
}

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormWindow>(form);
}

}  // namespace forms::qt
