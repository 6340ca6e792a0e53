#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <vector>

#include "Backend.h"
#include "forms/Form.h"

namespace forms::qt {
namespace {

using forms::detail::TRect;
using forms::detail::TScrollAxis;
using forms::detail::TSize;

// The form's window: a scroll area whose inner widget holds the controls
// at their own coordinates and is exactly as large as the area they cover.
class FormWindow final : public QScrollArea {
 public:
  explicit FormWindow(TForm& form) : form_(form), client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    client_->setAutoFillBackground(false);
    setWidget(client_);  // the scroll area owns it from here on
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    // The button is the only control that acts on keys: neither the scroll
    // area, nor its client, nor its bars may take the keyboard from it (a
    // click on them would, and Tab would move to them).
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport(), client_,
                            static_cast<QWidget*>(horizontalScrollBar()),
                            static_cast<QWidget*>(verticalScrollBar())}) {
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }

  QWidget& Client() const { return *client_; }

  void SetOuterBounds(const TRect& bounds) {
    outer_ = bounds;
    FitOuterBounds();
    frameUnknown_ = windowHandle() == nullptr || windowHandle()->frameMargins().isNull();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    forms::detail::DispatchEvent(&form_, [this] { form_.DoClose(); });
  }

  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Expose:
      case QEvent::WindowActivate:
        if (event->type() == QEvent::WindowActivate) {
          FocusButton();
        }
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
        // Restored from minimised: the keyboard goes back to the button.
        if (!isMinimized()) {
          FocusButton();
        }
        break;
      default:
        break;
    }
    return handled;
  }

  // Tab and Shift+Tab have nowhere else to go.
  bool focusNextPrevChild(bool /*next*/) override { return false; }

 private:
  void FocusButton() {
    forms::detail::DispatchEvent(&form_, [this] { form_.FocusActiveControl(); });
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

  [[nodiscard]] TSize ClientSize() const override {
    const QSize size = window_->viewport()->size();
    return {size.width(), size.height()};
  }

  void SetScrollExtent(TSize extent, bool autoScroll) override {
    const Qt::ScrollBarPolicy policy = autoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    window_->setHorizontalScrollBarPolicy(policy);
    window_->setVerticalScrollBarPolicy(policy);
    // The scroll area sets its bars from this size at once.
    window_->Client().resize(extent.Width, extent.Height);
  }

  [[nodiscard]] bool ScrollBarVisible(TScrollAxis axis) const override {
    return Bar(axis)->isVisible();
  }

  [[nodiscard]] int ScrollPosition(TScrollAxis axis) const override { return Bar(axis)->value(); }

  void SetScrollPosition(TScrollAxis axis, int position) override { Bar(axis)->setValue(position); }

  [[nodiscard]] int TextHeight(const TFont& font) const override {
    return LineHeight(ToQFont(font));
  }

  [[nodiscard]] int ScreenPixelsPerInch() const override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
  }

  void Show() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }

  void Hide() override { window_->hide(); }

  [[nodiscard]] bool Visible() const override { return window_->isVisible(); }

  std::unique_ptr<forms::detail::ControlPeer> CreateLabel(TLabel& label) override {
    return CreateLabelPeer(label, window_->Client());
  }

  std::unique_ptr<forms::detail::ControlPeer> CreateButton(TButton& button) override {
    return CreateButtonPeer(button, window_->Client());
  }

 private:
  [[nodiscard]] QScrollBar* Bar(TScrollAxis axis) const {
    return axis == TScrollAxis::Horizontal ? window_->horizontalScrollBar()
                                           : window_->verticalScrollBar();
  }

  std::unique_ptr<FormWindow> window_;
};

}  // namespace

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace forms::qt
