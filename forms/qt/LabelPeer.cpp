#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Backend.h"

namespace forms::qt {
namespace {

// One line of text kept as runs of a few hundred characters, each measured
// once. The captions only ever grow at their end, and may grow to tens of
// thousands of characters: so a new caption measures just its new tail, and
// painting draws just the runs that show, instead of laying out the whole
// line every time.
class RunCache {
 public:
  void SetFont(const QFont& font) {
    font_ = font;
    runs_.clear();
    Extend();
  }

  void SetText(const QString& text) {
    if (!text.startsWith(text_)) {
      runs_.clear();
    } else if (!runs_.empty() && runs_.back().length < kRunLength) {
      runs_.pop_back();  // a short last run is measured again, lengthened
    }
    text_ = text;
    Extend();
  }

  [[nodiscard]] const QString& Text() const { return text_; }

  [[nodiscard]] qreal Width() const {
    return runs_.empty() ? 0 : runs_.back().x + runs_.back().width;
  }

  void Paint(QPainter& painter, const QRect& exposed, qreal baseline) const {
    auto run = std::partition_point(runs_.begin(), runs_.end(),
                                    [&](const Run& r) { return r.x + r.width < exposed.left(); });
    for (; run != runs_.end() && run->x <= exposed.right() + 1; ++run) {
      painter.drawText(QPointF(run->x, baseline), text_.mid(run->start, run->length));
    }
  }

 private:
  static constexpr qsizetype kRunLength = 256;

  struct Run {
    qsizetype start;
    qsizetype length;
    qreal x;
    qreal width;
  };

  void Extend() {
    const QFontMetricsF metrics(font_);
    qsizetype start = runs_.empty() ? 0 : runs_.back().start + runs_.back().length;
    qreal x = Width();
    while (start < text_.size()) {
      qsizetype length = std::min(kRunLength, text_.size() - start);
      // A run never ends between the halves of a surrogate pair or before a
      // combining mark: those shape with what precedes them.
      while (start + length < text_.size() && length > 1 &&
             (text_[start + length].isLowSurrogate() || text_[start + length].isMark())) {
        --length;
      }
      const qreal width = metrics.horizontalAdvance(text_.mid(start, length));
      runs_.push_back({start, length, x, width});
      x += width;
      start += length;
    }
  }

  QFont font_;
  QString text_;
  std::vector<Run> runs_;
};

// A real QLabel, so that accessibility tools read its text, which paints
// from the run cache rather than laying out its whole text on every paint.
class Label final : public QLabel {
 public:
  using QLabel::QLabel;

  RunCache& Runs() { return runs_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    runs_.Paint(painter, event->rect(), QFontMetricsF(font()).ascent());
  }

 private:
  RunCache runs_;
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
    label_->Runs().SetText(text);
    label_->setText(text);
    utf8_ = std::move(copy);
  }

  void SetFont(const TFont& font) override {
    const QFont qfont = ToQFont(font);
    label_->setFont(qfont);
    label_->Runs().SetFont(qfont);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    label_->setPalette(palette);
  }

  [[nodiscard]] forms::detail::TSize MeasureText(const std::string& utf8) const override {
    const QFont font = label_->font();
    const qreal width = utf8 == utf8_ ? label_->Runs().Width()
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
