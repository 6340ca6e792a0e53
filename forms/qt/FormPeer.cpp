#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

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

// The form's window: a scroll area whose inner widget holds the controls
// at their own coordinates and is exactly as large as the area they cover.
// Which bars show, and where they stand, is the form's scroll model's to
// say; the scroll area draws them and reports what the user does.
class FormWindow final : public QScrollArea {
 public:
  explicit FormWindow(TForm& form) : form_(form), client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    client_->setAutoFillBackground(false);
    // The area grows with every press; only what that uncovers is painted.
    client_->setAttribute(Qt::WA_StaticContents);
    setWidget(client_);  // the scroll area owns it from here on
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
      bar->setSingleStep(forms::detail::TScrollModel::kLineStep);
      QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, axis](int position) {
        forms::detail::DispatchEvent(&form_,
                                     [this, axis, position] { form_.ScrollTo(axis, position); });
      });
    }
  }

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
    if (client_->size() != QSize(horizontal.Extent, vertical.Extent)) {
      client_->resize(horizontal.Extent, vertical.Extent);
    }
    horizontalScrollBar()->setValue(horizontal.Position);
    verticalScrollBar()->setValue(vertical.Position);
  }

  QWidget& Client() const { return *client_; }

  void SetOuterBounds(const TRect& bounds) {
    outer_ = bounds;
    FitOuterBounds();
    frameUnknown_ = windowHandle() == nullptr || windowHandle()->frameMargins().isNull();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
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
    const QMargins margins =
        windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    resize(std::max(1, outer_.Width - margins.left() - margins.right()),
           std::max(1, outer_.Height - margins.top() - margins.bottom()));
    // A top-level widget's position is that of its frame.
    move(outer_.Left, outer_.Top);
  }

  TForm& form_;
  QWidget* client_;
  TRect outer_;
  bool frameUnknown_ = true;
};

class FormPeer final : public forms::detail::FormPeer {
 public:
  explicit FormPeer(TForm& form) : window_(std::make_unique<FormWindow>(form)) {}

  void SetCaption(const std::string& utf8) override { window_->setWindowTitle(ToQString(utf8)); }

  void SetColor(TColor color) override {
    QPalette palette = window_->viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    window_->viewport()->setPalette(palette);
  }

  void SetFont(const TFont& font) override { window_->setFont(ToQFont(font)); }

  void SetOuterBounds(const TRect& bounds) override { window_->SetOuterBounds(bounds); }

  [[nodiscard]] TRect OuterBounds() const override {
    const QRect frame = window_->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
  }

  [[nodiscard]] std::vector<TRect> AvailableScreenAreas() const override {
    // Qt gives screens in device-independent pixels, the form's own.
    std::vector<TRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
      const QRect area = screen->availableGeometry();
      areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
  }

  [[nodiscard]] TSize ClientSizeWithoutBars() const override {
    // The scroll area has no frame: its whole inside is the client area.
    return {window_->width(), window_->height()};
  }

  [[nodiscard]] TSize ScrollBarThickness() const override {
    // What the scroll area gives a bar that shows.
    return {window_->verticalScrollBar()->sizeHint().width(),
            window_->horizontalScrollBar()->sizeHint().height()};
  }

  void ApplyScroll(const forms::detail::TScrollModel& model) override { window_->Apply(model); }

  [[nodiscard]] int TextHeight(const TFont& font) const override {
    return LineHeight(ToQFont(font));
  }

  [[nodiscard]] int ScreenPixelsPerInch() const override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY())
                             : forms::detail::kLogicalPixelsPerInch;
  }

  void Show() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }

  void Hide() override { window_->hide(); }

  [[nodiscard]] bool Visible() const override { return window_->isVisible(); }

  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override {
    return CreateLabelPeer(window_->Client());
  }

  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override {
    return CreateButtonPeer(button, window_->Client());
  }

 private:
  std::unique_ptr<FormWindow> window_;
};

}  // namespace

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace forms::qt
