#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "Backend.h"
#include "EventDelivery.h"
#include "Keys.h"
#include "forms/Button.h"

namespace forms::qt {
namespace {

// Qt's push button clicks on Space by itself; outside a dialog it ignores
// Enter, which a focused button of a form answers as well.
class PushButton final : public QPushButton, public forms::detail::ButtonPeer {
 public:
  PushButton(TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale)
      : QPushButton(&client), scale_(scale) {
    setFocusPolicy(Qt::StrongFocus);
    // Mouse, keyboard and a screen reader's Press all end in clicked(), and
    // from there in Click(); a screen reader then hears what it changed.
    QObject::connect(this, &QPushButton::clicked, this, [this, &button, &client] {
      forms::detail::DispatchEvent(&button, [&button] { button.Click(); });
      AnnounceChangedLabels(client, *this);
    });
    // A child shows with its window; shown before it has bounds, it would
    // size itself to its hint, measuring its text in a font it never shows.
    if (client.isVisible()) {
      show();
    }
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    const forms::detail::TRect scaled = scale_.ToToolkit(bounds);
    setGeometry(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
  }

  void SetText(std::string_view utf8) override { setText(ToQString(utf8)); }

  void SetFont(const TFont& font) override {
    setFont(ToQFont(font, scale_));
    fixed_ = ToQColor(font.Color);
    ApplyTextColor();
  }

  void SetFocus() override { setFocus(Qt::OtherFocusReason); }

  [[nodiscard]] bool Focused() const override { return window()->focusWidget() == this; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad's Enter comes with the keypad modifier.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const forms::detail::TKeyStroke stroke{
        enter ? forms::detail::TKey::Enter : forms::detail::TKey::Other,
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier};
    if (forms::detail::PressesFocusedButton(stroke)) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

  bool event(QEvent* event) override {
    const bool handled = QPushButton::event(event);
    // A new scheme, style or theme: the style may paint another face.
    const QEvent::Type type = event->type();
    if (!applying_ && (type == QEvent::PaletteChange || type == QEvent::StyleChange ||
                       type == QEvent::ThemeChange)) {
      ApplyTextColor();
    }
    return handled;
  }

  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    // A face sampled before the button had its size was drawn at its hint.
    ApplyTextColor();
  }

 private:
  void ApplyTextColor() {
    applying_ = true;
    QPalette palette = this->palette();
    const QColor system = QApplication::palette().color(QPalette::ButtonText);
    palette.setColor(QPalette::ButtonText, ReadableColor(fixed_, PaintedFace(), system));
    setPalette(palette);
    applying_ = false;
  }

  // The colour the caption is read against: the style's bare face, drawn
  // into an image and averaged over the caption's part. Styles derive it
  // from the button colour in ways not all document (Fusion lightens it by
  // up to a fifth and shades it from top to bottom).
  [[nodiscard]] QColor PaintedFace() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
    option.state |= QStyle::State_Raised;
    // A face of a few hundred pixels shades as a larger one does, and a
    // button may be made far larger than any image can be.
    const QSize size =
        (this->size().isEmpty() ? sizeHint() : this->size()).boundedTo(kLargestSampledFace);
    option.rect = QRect(QPoint(), size);
    QImage face(size, QImage::Format_RGB32);
    if (face.isNull()) {
      return palette().color(QPalette::Button);
    }
    // What shows past a rounded face's corners.
    face.fill(palette().color(QPalette::Window));
    {
      QPainter painter(&face);
      style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    QRect caption = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    caption = caption.intersected(face.rect());
    if (caption.isEmpty()) {
      caption = face.rect();
    }
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(face.constScanLine(y));
      for (int x = caption.left(); x <= caption.right(); ++x) {
        red += qRed(row[x]);
        green += qGreen(row[x]);
        blue += qBlue(row[x]);
      }
    }
    const qint64 count = qint64{caption.width()} * caption.height();
    return {static_cast<int>(red / count), static_cast<int>(green / count),
            static_cast<int>(blue / count)};
  }

  static constexpr QSize kLargestSampledFace{512, 256};

  const forms::detail::TToolkitScale& scale_;
  QColor fixed_ = Qt::black;
  bool applying_ = false;
};

// What a screen reader is told of a button: a push button named by its
// caption, with a Press action, whose parent is the form's window.
class AccessibleButton final : public QAccessibleWidget {
 public:
  explicit AccessibleButton(PushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  [[nodiscard]] QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(widget()->window());
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button().isDown();
    return state;
  }

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Button().text() : QAccessibleWidget::text(kind);
  }

  [[nodiscard]] QStringList actionNames() const override {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      Button().animateClick();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  [[nodiscard]] PushButton& Button() const { return *static_cast<PushButton*>(widget()); }
};

}  // namespace

std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(
    TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale) {
  InstallAccessible<PushButton, AccessibleButton>();
  return std::make_unique<PushButton>(button, client, scale);
}

}  // namespace forms::qt
