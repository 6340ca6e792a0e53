#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "Backend.h"
#include "TextRuns.h"

namespace forms::qt {
namespace {

using Runs = forms::detail::TextRuns<char16_t>;

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A real QLabel, so that accessibility tools read its text, which paints
// from the run cache rather than laying out its whole text on every paint.
class Label final : public QLabel {
 public:
  using QLabel::QLabel;

  void SetLine(const QString& text) {
    const QFontMetricsF metrics(font());
    runs_.Update(View(line_), View(text), [&](std::u16string_view piece) {
      return metrics.horizontalAdvance(QString(reinterpret_cast<const QChar*>(piece.data()),
                                               static_cast<qsizetype>(piece.size())));
    });
    line_ = text;
    setText(text);
  }

  void SetLineFont(const QFont& font) {
    setFont(font);
    runs_.Clear();
    const QString line = line_;
    line_.clear();
    SetLine(line);
  }

  [[nodiscard]] const QString& Line() const { return line_; }
  [[nodiscard]] qreal LineWidth() const { return runs_.Width(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setFont(font());
    // The caption's own colour while it reads well on the form, otherwise
    // the scheme's text colour for windows.
    painter.setPen(ReadableColor(palette().color(QPalette::WindowText),
                                 palette().color(QPalette::Window),
                                 QApplication::palette().color(QPalette::WindowText)));
    const qreal baseline = QFontMetricsF(font()).ascent();
    runs_.ForEachShowing(
        event->rect().left(), event->rect().right() + 1, [&](const Runs::Run& run) {
          painter.drawText(QPointF(run.X, baseline), line_.mid(static_cast<qsizetype>(run.Start),
                                                               static_cast<qsizetype>(run.Length)));
        });
  }

 private:
  QString line_;
  Runs runs_;
};

class LabelPeer final : public forms::detail::ControlPeer {
 public:
  explicit LabelPeer(QWidget& client) : label_(std::make_unique<Label>(&client)) {
    // Plain text always: a caption that happens to look like HTML is shown
    // as it stands.
    label_->setTextFormat(Qt::PlainText);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->show();
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    label_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }

  void SetText(const std::string& utf8) override {
    const QString text = ToQString(utf8);
    std::string copy = utf8;
    label_->SetLine(text);
    utf8_ = std::move(copy);
  }

  void SetFont(const TFont& font) override {
    const QFont qfont = ToQFont(font);
    label_->SetLineFont(qfont);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    label_->setPalette(palette);
  }

  [[nodiscard]] forms::detail::TSize MeasureText(const std::string& utf8) const override {
    const QFont font = label_->font();
    const qreal width = utf8 == utf8_ ? label_->LineWidth()
                                      : QFontMetricsF(font).horizontalAdvance(ToQString(utf8));
    return {static_cast<int>(std::ceil(width)), LineHeight(font)};
  }

  void SetFocus() override {}
  [[nodiscard]] bool Focused() const override { return false; }

 private:
  std::unique_ptr<Label> label_;
  std::string utf8_;
};

}  // namespace

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(TLabel&, QWidget& client) {
  return std::make_unique<LabelPeer>(client);
}

}  // namespace forms::qt
