#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "Backend.h"
#include "Contrast.h"
#include "EventDelivery.h"
#include "forms/Button.h"

namespace forms::qt {
namespace {

// Qt's push button clicks on Space by itself; outside a dialog it ignores
// Enter, which a focused button of a form answers as well.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

  // The caption's own colour, drawn as it is while it reads well on the
  // button's face, otherwise in the scheme's button text colour.
  void SetTextColor(QColor color) {
    fixed_ = color;
    ApplyTextColor();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad's Enter comes with the keypad modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

  void changeEvent(QEvent* event) override {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applying_) {
      ApplyTextColor();
    }
  }

 private:
  void ApplyTextColor() {
    applying_ = true;
    QPalette palette = this->palette();
    const QColor system = QApplication::palette().color(QPalette::ButtonText);
    palette.setColor(QPalette::ButtonText,
                     ReadableColor(fixed_, palette.color(QPalette::Button), system));
    setPalette(palette);
    applying_ = false;
  }

  QColor fixed_ = Qt::black;
  bool applying_ = false;
};

class ButtonPeer final : public forms::detail::ButtonPeer {
 public:
  ButtonPeer(TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale)
      : button_(std::make_unique<PushButton>(&client)), scale_(scale) {
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setAutoDefault(false);
    // Mouse and keyboard both end in clicked(), and from there in Click().
    QObject::connect(button_.get(), &QPushButton::clicked, button_.get(), [&button] {
      forms::detail::DispatchEvent(&button, [&button] { button.Click(); });
    });
    // A child shows with its window. Shown now, before it has bounds, it
    // would size itself to its hint, and measure its text in a font it
    // never shows.
    if (client.isVisible()) {
      button_->show();
    }
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    const forms::detail::TRect scaled = scale_.ToToolkit(bounds);
    button_->setGeometry(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
  }

  void SetText(std::string_view utf8) override { button_->setText(ToQString(utf8)); }

  void AppendText(std::string_view utf8) override {
    button_->setText(button_->text() + ToQString(utf8));
  }

  void SetFont(const TFont& font) override {
    button_->setFont(ToQFont(font, scale_));
    button_->SetTextColor(ToQColor(font.Color));
  }

  void SetFocus() override { button_->setFocus(Qt::OtherFocusReason); }

  [[nodiscard]] bool Focused() const override {
    return button_->window()->focusWidget() == button_.get();
  }

 private:
  std::unique_ptr<PushButton> button_;
  const forms::detail::TToolkitScale& scale_;
};

}  // namespace

std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(
    TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale) {
  return std::make_unique<ButtonPeer>(button, client, scale);
}

}  // namespace forms::qt
