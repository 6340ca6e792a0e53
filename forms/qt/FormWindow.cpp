#include "FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "EventDelivery.h"
#include "forms/Form.h"

namespace forms::qt {
namespace {

using forms::detail::TRect;
using forms::detail::TScrollAxis;
using forms::detail::TSize;
using forms::detail::TToolkitScale;

// A scroll bar that repaints only when its picture changes. Every press
// widens the range, while a slider at its shortest stays where it stood;
// repainted all the same, it would make each press wait for the GUI thread
// pool, which draws Fusion's slider.
class ScrollBar final : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override {
    if (change == SliderRangeChange && painted_ && *painted_ == Shown()) {
      return;
    }
    QScrollBar::sliderChange(change);
  }

  void paintEvent(QPaintEvent* event) override {
    QScrollBar::paintEvent(event);
    painted_ = Shown();
  }

 private:
  // What the range decides of the bar's picture: the slider's place and
  // length, and which arrows are drawn as usable.
  struct Look {
    QRect Slider;
    bool AtMinimum;
    bool AtMaximum;
    friend bool operator==(const Look&, const Look&) = default;
  };

  [[nodiscard]] Look Shown() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() <= minimum(), value() >= maximum()};
  }

  std::optional<Look> painted_;
};

}  // namespace

FormWindow::FormWindow(TForm& form)
    : form_(form),
      core_(forms::detail::CoreOf(form)),
      client_(new QWidget),
      scale_(ScaleOn(screen())),
      ratio_(ScreenRatio()) {
  InstallAccessibleWindow();
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBar(new ScrollBar(Qt::Horizontal));  // the scroll area owns them
  setVerticalScrollBar(new ScrollBar(Qt::Vertical));
  // The area grows with every press; only what that uncovers is painted.
  client_->setAttribute(Qt::WA_StaticContents);
  setWidget(client_);  // the scroll area owns it from here on
  // The viewport alone paints the form's colour, under the controls as
  // around them (setWidget has the client fill its own background, in
  // whatever palette a theme leaves it).
  client_->setAutoFillBackground(false);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  // The keyboard belongs to the controls that can take it: the scroll
  // area would take it from them on a click, and Tab would move to it (its
  // viewport, client and bars take none).
  setFocusPolicy(Qt::NoFocus);
  for (const TScrollAxis axis : {TScrollAxis::Horizontal, TScrollAxis::Vertical}) {
    QScrollBar* bar = Bar(axis);
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, axis](int value) {
      const int position = LogicalPosition(axis, value);
      forms::detail::DispatchEvent(&form_,
                                   [this, axis, position] { core_.ScrollTo(axis, position); });
    });
  }
  SetLineSteps();
  // The window manager works out the frame while the form is read.
  frame_.emplace(*this, [this] { FrameMayBeKnown(); });
}

QScrollBar* FormWindow::Bar(TScrollAxis axis) const {
  return axis == TScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
}

int FormWindow::LogicalPosition(TScrollAxis axis, int value) const {
  const QScrollBar* bar = Bar(axis);
  return value > bar->minimum() && value >= bar->maximum()
             ? core_.Scrolling().Axis(axis).MaxPosition()
             : scale_.ToLogical(value);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The size to keep through a change of density, taken only at the scale
  // the window was last given, not at one Qt has moved it to since.
  if (ScaleOn(screen()) != scale_ || ScreenRatio() != ratio_) {
    return;
  }
  if (carriedOver_.has_value()) {
    const QSize device = QSize(width(), height()) * ratio_;
    const bool carried = std::abs(device.width() - carriedOver_->width()) <= 1 &&
                         std::abs(device.height() - carriedOver_->height()) <= 1;
    carriedOver_.reset();
    if (carried && logicalSize_.has_value()) {
      KeepLogicalSize(*logicalSize_);
      return;
    }
  }
  logicalSize_ = scale_.ToLogical(TSize{width(), height()});
  forms::detail::DispatchEvent(&form_, [this] { core_.ClientResized(); });
}

void FormWindow::wheelEvent(QWheelEvent* event) {
  // Qt's angles are positive towards the start on both axes.
  const QPoint delta = event->angleDelta();
  const forms::detail::TWheelTurn turn{delta.y(), delta.x(),
                                       (event->modifiers() & Qt::ShiftModifier) != 0};
  forms::detail::DispatchEvent(
      &form_, [this, turn] { core_.Wheel(turn, QApplication::wheelScrollLines()); });
  event->accept();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  forms::detail::DispatchEvent(&form_, [this] { form_.Close(); });
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QScrollArea::event(event);
  switch (event->type()) {
    case QEvent::WindowActivate:
      FocusFollows();
      [[fallthrough]];
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
      FrameMayBeKnown();
      break;
    case QEvent::ScreenChangeInternal:
      FollowScreen();
      break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
      // A new scheme, style or theme: the form's system colours are resolved
      // again (the viewport would keep the old scheme's colour as set).
      forms::detail::DispatchEvent(&form_, [this] { core_.ColorSchemeChanged(); });
      break;
    case QEvent::WindowStateChange:
      if (!isMinimized()) {
        FocusFollows();
      }
      break;
    default:
      break;
  }
  return handled;
}

bool FormWindow::focusNextPrevChild(bool /*next*/) {
  setAttribute(Qt::WA_KeyboardFocusChange);
  FocusFollows();
  if (QWidget* focused = focusWidget()) {
    focused->update();
  }
  return true;
}

void FormWindow::FocusFollows() {
  forms::detail::DispatchEvent(&form_, [this] { core_.FocusFollows(); });
}

void FormWindow::FrameMayBeKnown() {
  if (!frameUnknown_ || !isVisible()) {
    return;
  }
  if (const std::optional<QMarginsF> frame = frame_->Current()) {
    frameUnknown_ = false;
    frame_->StopWatching();
    deviceFrame_ = *frame;
    FitOuterBounds();
  }
}

void FormWindow::FitOuterBounds() {
  const TRect outer = scale_.ToToolkitWindow(outer_);
  const qreal ratio = ScreenRatio();
  const QSize client(
      ClientLengthWithin(outer.Width, deviceFrame_.left() + deviceFrame_.right(), ratio),
      ClientLengthWithin(outer.Height, deviceFrame_.top() + deviceFrame_.bottom(), ratio));
  if (frameUnknown_ || !isVisible()) {
    if (client != size()) {
      resize(client);
    }
    // Until the window manager has framed the window, its position is asked
    // for as that of its frame.
    move(outer.Left, outer.Top);
    return;
  }
  // A framed window is placed by its client area: not every window manager
  // moves the frame to a position asked for as the frame's after the map.
  setGeometry(QRect(QPoint(outer.Left + qRound(deviceFrame_.left() / ratio),
                           outer.Top + qRound(deviceFrame_.top() / ratio)),
                    client));
}

void FormWindow::SetLineSteps() {
  for (const TScrollAxis axis : {TScrollAxis::Horizontal, TScrollAxis::Vertical}) {
    Bar(axis)->setSingleStep(std::max(1, scale_.ToToolkit(forms::detail::TScrollModel::kLineStep)));
  }
}

void FormWindow::FollowScreen() {
  QObject::disconnect(densityFollowed_);
  if (QScreen* current = screen()) {
    densityFollowed_ =
        QObject::connect(current, &QScreen::logicalDotsPerInchChanged, this, [this] { Rescale(); });
  }
  Rescale();
}

qreal FormWindow::ScreenRatio() const {
  return screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
}

void FormWindow::Rescale() {
  const TToolkitScale scale = ScaleOn(screen());
  const qreal ratio = ScreenRatio();
  if (scale == scale_ && ratio == ratio_) {
    return;
  }
  const TSize logical = logicalSize_.value_or(scale_.ToLogical(TSize{width(), height()}));
  const qreal oldRatio = ratio_;
  scale_ = scale;
  ratio_ = ratio;
  SetLineSteps();
  forms::detail::DispatchEvent(&form_, [this] { core_.DensityChanged(); });
  // Qt may yet carry the size in device pixels over to the new density,
  // after telling of it: that size is taken back once.
  carriedOver_ = QSize(width(), height()) * oldRatio;
  KeepLogicalSize(logical);
  ApplyScroll(core_.Scrolling());
}

void FormWindow::KeepLogicalSize(TSize logical) {
  logicalSize_ = logical;
  resize(scale_.ToToolkit(logical.Width), scale_.ToToolkit(logical.Height));
}

}  // namespace forms::qt
