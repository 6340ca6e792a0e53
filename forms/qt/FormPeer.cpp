#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "Backend.h"
#include "EventDelivery.h"
#include "Focus.h"
#include "ScrollModel.h"
#include "forms/Form.h"

namespace forms::qt {
namespace {

using forms::detail::TRect;
using forms::detail::TScrollAxis;
using forms::detail::TSize;
using forms::detail::TToolkitScale;

TRect ToRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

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
    return ToRect(area);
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

// A scroll bar that repaints when what it shows changes. The form's area
// widens at every press, and with it the bar's range, while the slider,
// once at its shortest, stands where it stood: repainting it all the same
// would make every press pay for a picture that does not change (Fusion's
// slider is drawn through the GUI thread pool, which the press then waits
// for).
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

// The form's window: a scroll area whose inner widget holds the controls
// at their own coordinates and is exactly as large as the area they cover.
// Which bars show, and where they stand, is the form's scroll model's to
// say; the scroll area draws them and reports what the user does.
//
// The form's sizes are logical pixels; the window maps them to Qt's by the
// scale of the screen it stands on, for itself and for its controls.
class FormWindow final : public QScrollArea {
 public:
  explicit FormWindow(TForm& form)
      : form_(form), client_(new QWidget), scale_(ScaleOn(screen())), ratio_(ScreenRatio()) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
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
    // The keyboard belongs to the controls that can take it: neither the
    // scroll area, nor its client, nor its bars may take it from them (a
    // click on them would, and Tab would move to them).
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport(), client_,
                            static_cast<QWidget*>(horizontalScrollBar()),
                            static_cast<QWidget*>(verticalScrollBar())}) {
      widget->setFocusPolicy(Qt::NoFocus);
    }
    for (const TScrollAxis axis : {TScrollAxis::Horizontal, TScrollAxis::Vertical}) {
      QScrollBar* bar = Bar(axis);
      QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, axis](int position) {
        forms::detail::DispatchEvent(
            &form_, [this, axis, position] { form_.ScrollTo(axis, scale_.ToLogical(position)); });
      });
    }
    SetLineSteps();
    // The window manager works out the frame while the form is read.
    frameRequest_.emplace(*this);
  }

  [[nodiscard]] const TToolkitScale& Scale() const { return scale_; }

  [[nodiscard]] QScrollBar* Bar(TScrollAxis axis) const {
    return axis == TScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  }

  void Apply(const forms::detail::TScrollModel& model) {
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
      const int position = model.Axis(axis).Position;
      if (scale_.ToLogical(bar->value()) != position) {
        bar->setValue(scale_.ToToolkit(position));
      }
    }
  }

  QWidget& Client() const { return *client_; }

  // The form's colour, painted behind the controls.
  [[nodiscard]] const TColor& Surface() const { return surface_; }

  void SetColor(TColor color) {
    surface_ = color;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    viewport()->setPalette(palette);
  }

  // Before the window is shown: it follows its screen's density from here,
  // and takes the client size its frame leaves, where the window manager
  // tells the frame before the window maps.
  void Showing() {
    FollowScreen();
    Rescale();
    if (frameRequest_.has_value() && frameUnknown_ && !isVisible()) {
      if (const std::optional<QMargins> frame = frameRequest_->Answer(ScreenRatio())) {
        frameBeforeMapping_ = *frame;
        FitOuterBounds();
      }
    }
    frameRequest_.reset();
  }

  void SetOuterBounds(const TRect& bounds) {
    outer_ = bounds;
    FitOuterBounds();
    frameUnknown_ = windowHandle() == nullptr || windowHandle()->frameMargins().isNull();
  }

  // In logical pixels. Where Qt's pixels are larger than logical ones, more
  // than one logical value maps to the same: one that stands as it was set
  // reads back as it was set.
  [[nodiscard]] TRect OuterBounds() const {
    const TRect toolkit = ToRect(frameGeometry());
    const TRect set = scale_.ToToolkitWindow(outer_);
    TRect logical = scale_.ToLogical(toolkit);
    const auto keep = [](int& value, int toolkitValue, int setToolkit, int setLogical) {
      if (toolkitValue == setToolkit) {
        value = setLogical;
      }
    };
    keep(logical.Left, toolkit.Left, set.Left, outer_.Left);
    keep(logical.Top, toolkit.Top, set.Top, outer_.Top);
    keep(logical.Width, toolkit.Width, set.Width, outer_.Width);
    keep(logical.Height, toolkit.Height, set.Height, outer_.Height);
    return logical;
  }

  void SetFormFont(const TFont& font) {
    font_ = font;
    setFont(ToQFont(font_, scale_));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    // The size to keep through a change of density: taken while the window
    // is drawn at the scale it was last given, not at one Qt has moved it to
    // since.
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
    forms::detail::DispatchEvent(&form_, [this] { form_.ClientResized(); });
  }

  void wheelEvent(QWheelEvent* event) override {
    // Qt's angles are positive towards the start on both axes.
    const QPoint delta = event->angleDelta();
    const forms::detail::TWheelTurn turn{delta.y(), delta.x(),
                                         (event->modifiers() & Qt::ShiftModifier) != 0};
    forms::detail::DispatchEvent(
        &form_, [this, turn] { form_.Wheel(turn, QApplication::wheelScrollLines()); });
    event->accept();
  }

  void closeEvent(QCloseEvent* event) override {
    event->accept();
    forms::detail::DispatchEvent(&form_, [this] { form_.Close(); });
  }

  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
      case QEvent::WindowActivate:
        FocusFollows(forms::detail::TFocusCause::Activated);
        [[fallthrough]];
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Expose:
        // The window manager tells the frame's size only once the window is
        // mapped; the outer size is made good as soon as it is known, once.
        // Later changes of the frame (maximised, say) are the user's.
        if (frameUnknown_ && windowHandle() != nullptr &&
            !windowHandle()->frameMargins().isNull()) {
          frameUnknown_ = false;
          FitOuterBounds();
        }
        break;
      case QEvent::ScreenChangeInternal:
        FollowScreen();
        Rescale();
        break;
      case QEvent::ApplicationPaletteChange:
      case QEvent::PaletteChange:
      case QEvent::StyleChange:
      case QEvent::ThemeChange:
        // A new colour scheme, style or theme: the form's system colours are
        // resolved again (the viewport holds its colour as set, and would
        // keep the old scheme's).
        forms::detail::DispatchEvent(&form_, [this] { form_.ColorSchemeChanged(); });
        break;
      case QEvent::WindowStateChange:
        if (!isMinimized()) {
          FocusFollows(forms::detail::TFocusCause::Restored);
        }
        break;
      default:
        break;
    }
    return handled;
  }

  // Tab and Shift+Tab move the focus where the form says, never to the
  // window's own widgets.
  bool focusNextPrevChild(bool next) override {
    FocusFollows(next ? forms::detail::TFocusCause::TabForward
                      : forms::detail::TFocusCause::TabBackward);
    return true;
  }

 private:
  void FocusFollows(forms::detail::TFocusCause cause) {
    forms::detail::DispatchEvent(&form_, [this, cause] { form_.FocusFollows(cause); });
  }

  void FitOuterBounds() {
    const QMargins margins = windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()
                                 ? windowHandle()->frameMargins()
                                 : frameBeforeMapping_;
    const TRect outer = scale_.ToToolkitWindow(outer_);
    const QSize client(std::max(1, outer.Width - margins.left() - margins.right()),
                       std::max(1, outer.Height - margins.top() - margins.bottom()));
    if (client != size()) {
      resize(client);
    }
    // A top-level widget's position is that of its frame.
    move(outer.Left, outer.Top);
  }

  void SetLineSteps() {
    for (const TScrollAxis axis : {TScrollAxis::Horizontal, TScrollAxis::Vertical}) {
      Bar(axis)->setSingleStep(
          std::max(1, scale_.ToToolkit(forms::detail::TScrollModel::kLineStep)));
    }
  }

  // Follows the density of the screen the window stands on, which may
  // change while it stays there (the X resources' Xft.dpi, say).
  void FollowScreen() {
    QObject::disconnect(densityFollowed_);
    if (QScreen* current = screen()) {
      densityFollowed_ = QObject::connect(current, &QScreen::logicalDotsPerInchChanged, this,
                                          [this] { Rescale(); });
    }
  }

  [[nodiscard]] qreal ScreenRatio() const {
    return screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
  }

  // The window is drawn at another density, by Qt's ratio or the layer's
  // scale: it keeps its logical size, and its controls their logical places
  // and fonts, and measure their text again.
  void Rescale() {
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
    setFont(ToQFont(font_, scale_));
    forms::detail::DispatchEvent(&form_, [this] { form_.DensityChanged(); });
    // Qt may yet carry the window's size in device pixels over to the new
    // density, after it has told of it: that size is taken back once.
    carriedOver_ = QSize(width(), height()) * oldRatio;
    KeepLogicalSize(logical);
    Apply(form_.Scrolling());
  }

  void KeepLogicalSize(TSize logical) {
    logicalSize_ = logical;
    resize(scale_.ToToolkit(logical.Width), scale_.ToToolkit(logical.Height));
  }

  TForm& form_;
  QWidget* client_;
  TToolkitScale scale_;
  qreal ratio_;
  std::optional<TSize> logicalSize_;
  std::optional<QSize> carriedOver_;
  TFont font_;
  TRect outer_;
  TColor surface_ = clBtnFace;
  bool frameUnknown_ = true;
  // Asked when the window is made, answered when it first shows.
  std::optional<FrameExtentsRequest> frameRequest_;
  QMargins frameBeforeMapping_;
  QMetaObject::Connection densityFollowed_;
};

class FormPeer final : public forms::detail::FormPeer {
 public:
  explicit FormPeer(TForm& form) : window_(std::make_unique<FormWindow>(form)) {}

  void SetCaption(const std::string& utf8) override { window_->setWindowTitle(ToQString(utf8)); }

  void SetColor(TColor color) override { window_->SetColor(color); }

  void SetFont(const TFont& font) override { window_->SetFormFont(font); }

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

  // The forms' pixels are logical at every density: the window maps them
  // to Qt's, so the form's fonts need no adjusting.
  [[nodiscard]] int ScreenPixelsPerInch() const override {
    return forms::detail::kLogicalPixelsPerInch;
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
