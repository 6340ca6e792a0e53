#include <QFontMetrics>
#include <QLabel>

#include "Backend.h"

namespace forms::qt {
namespace {

class LabelPeer final : public forms::detail::ControlPeer {
 public:
  explicit LabelPeer(QWidget& client) : label_(std::make_unique<QLabel>(&client)) {
    // Plain text always: a caption that happens to look like HTML is shown
    // as it stands, and long captions skip rich-text layout.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->show();
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    label_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }

  void SetText(const std::string& utf8) override {
    utf8_ = utf8;
    text_ = ToQString(utf8);
    label_->setText(text_);
  }

  void SetFont(const TFont& font) override {
    label_->setFont(ToQFont(font));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    label_->setPalette(palette);
  }

  [[nodiscard]] forms::detail::TSize MeasureText(const std::string& utf8) const override {
    // The caption was just handed over by SetText; spare the conversion.
    const QString text = utf8 == utf8_ ? text_ : ToQString(utf8);
    const QFont font = label_->font();
    return {QFontMetrics(font).horizontalAdvance(text), LineHeight(font)};
  }

  void SetFocus() override {}
  [[nodiscard]] bool Focused() const override { return false; }

 private:
  std::unique_ptr<QLabel> label_;
  std::string utf8_;
  QString text_;
};

}  // namespace

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(TLabel&, QWidget& client) {
  return std::make_unique<LabelPeer>(client);
}

}  // namespace forms::qt
