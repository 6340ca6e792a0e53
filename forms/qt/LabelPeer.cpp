#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "Backend.h"
#include "TextRuns.h"

namespace forms::qt {
namespace {

using Runs = forms::detail::TextRuns<char16_t>;

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A line of text that paints from its run cache rather than laying out its
// whole text on every paint. Its text is the only copy the toolkit holds:
// screen readers read it through the accessible interface below.
class Label final : public QWidget {
 public:
  explicit Label(QWidget* parent) : QWidget(parent) {
    // A label that grows repaints only what its growth uncovers.
    setAttribute(Qt::WA_StaticContents);
  }

  void SetLine(QString text) {
    line_ = std::move(text);
    unchanged_ = 0;
    update();
  }

  void AppendToLine(const QString& text) {
    // unchanged_ stays: what was there before is as it was.
    forms::detail::AppendWithRoomToGrow(line_, text);
  }

  void SetLineFont(const QFont& font) {
    setFont(font);
    runs_.Clear();
    unchanged_ = 0;
    update();
  }

  // Measures what changed since the last call; the part of the line that
  // changed is repainted.
  qreal MeasureLine() {
    const qreal before = runs_.Width();
    const bool appended = unchanged_ > 0;
    const QFontMetricsF metrics(font());
    runs_.Update(View(line_), unchanged_, [&](std::u16string_view piece) {
      return metrics.horizontalAdvance(QString(reinterpret_cast<const QChar*>(piece.data()),
                                               static_cast<qsizetype>(piece.size())));
    });
    unchanged_ = static_cast<std::size_t>(line_.size());
    const qreal after = runs_.Width();
    if (appended) {
      const forms::detail::ChangedSpan changed(before, after);
      update(QRectF(changed.From, 0, changed.To - changed.From, height()).toAlignedRect());
    }
    return after;
  }

  [[nodiscard]] const QString& Line() const { return line_; }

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
    runs_.ForEachShowing(event->rect().left(), event->rect().right() + 1,
                         static_cast<std::size_t>(line_.size()), [&](const Runs::Run& run) {
                           painter.drawText(QPointF(run.X, baseline),
                                            line_.mid(static_cast<qsizetype>(run.Start),
                                                      static_cast<qsizetype>(run.Length)));
                         });
  }

 private:
  QString line_;
  std::size_t unchanged_ = 0;
  Runs runs_;
};

// What a screen reader is told of a label: static text, its line.
class AccessibleLabel final : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<const Label*>(widget())->Line();
    }
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* AccessibleLabelFactory(const QString& /*className*/, QObject* object) {
  if (auto* label = dynamic_cast<Label*>(object)) {
    return new AccessibleLabel(label);  // Qt's accessibility cache owns it
  }
  return nullptr;
}

class LabelPeer final : public forms::detail::LabelPeer {
 public:
  LabelPeer(QWidget& client, const forms::detail::TToolkitScale& scale)
      : label_(std::make_unique<Label>(&client)), scale_(scale) {
    static const bool factoryInstalled = [] {
      QAccessible::installFactory(&AccessibleLabelFactory);
      return true;
    }();
    (void)factoryInstalled;
    label_->setFocusPolicy(Qt::NoFocus);
    // A child shows with its window (see the button's peer).
    if (client.isVisible()) {
      label_->show();
    }
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    const forms::detail::TRect scaled = scale_.ToToolkit(bounds);
    label_->setGeometry(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
  }

  void SetText(std::string_view utf8) override { label_->SetLine(ToQString(utf8)); }

  void AppendText(std::string_view utf8) override { label_->AppendToLine(ToQString(utf8)); }

  void SetFont(const TFont& font) override {
    label_->SetLineFont(ToQFont(font, scale_));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    label_->setPalette(palette);
  }

  [[nodiscard]] forms::detail::TSize MeasureText() override {
    const qreal width = label_->MeasureLine();
    return {scale_.ToLogicalCeiling(width), scale_.ToLogical(LineHeight(label_->font()))};
  }

 private:
  std::unique_ptr<Label> label_;
  const forms::detail::TToolkitScale& scale_;
};

}  // namespace

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(
    QWidget& client, const forms::detail::TToolkitScale& scale) {
  return std::make_unique<LabelPeer>(client, scale);
}

}  // namespace forms::qt
