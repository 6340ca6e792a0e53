#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "Backend.h"
#include "Contrast.h"
#include "GrowingLine.h"

namespace forms::qt {
namespace {

using Line = forms::detail::GrowingLine<char16_t>;

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A piece of the line as Qt's text, without a copy.
QString Piece(std::u16string_view piece) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(piece.data()),
                              static_cast<qsizetype>(piece.size()));
}

// A line of text that paints from its run cache rather than laying out its
// whole text on every paint. Its text is the only copy the toolkit holds:
// screen readers read it through the accessible interface below.
//
// It paints on the form's colour, `surface`, and holds its own colour
// itself: a change of theme may give every widget a palette of its own.
class Label final : public QWidget {
 public:
  Label(QWidget* parent, const TColor& surface) : QWidget(parent), surface_(surface) {
    // A label that grows repaints only what its growth uncovers.
    setAttribute(Qt::WA_StaticContents);
  }

  void SetLine(const QString& text) { line_.Replace(std::u16string(View(text))); }

  void AppendToLine(const QString& text) { line_.Append(View(text)); }

  void SetLineFont(const QFont& font, QColor colour) {
    setFont(font);
    colour_ = colour;
    line_.Forget();
    update();
  }

  // Measures what changed since the last call, and repaints what the
  // measure says.
  qreal MeasureLine() {
    using Extent = Line::Repaint::Extent;
    const QFontMetricsF metrics(font());
    const Line::Repaint repaint = line_.MeasureChanges(
        [&](std::u16string_view piece) { return metrics.horizontalAdvance(Piece(piece)); });
    if (repaint.What == Extent::Whole) {
      update();
    } else if (repaint.What == Extent::Span) {
      update(repaint.From, 0, repaint.To - repaint.From, height());
    }
    return line_.Width();
  }

  [[nodiscard]] QString Text() const {
    const std::u16string& line = line_.Line();
    return QString(reinterpret_cast<const QChar*>(line.data()),
                   static_cast<qsizetype>(line.size()));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setFont(font());
    // The caption's own colour while it reads well on the colour painted
    // behind it, otherwise the scheme's text colour for that surface.
    painter.setPen(ReadableColor(colour_, ToQColor(surface_),
                                 ToQColor(forms::detail::SystemTextColorOn(surface_))));
    const qreal baseline = QFontMetricsF(font()).ascent();
    line_.ForEachShowing(event->rect().left(), event->rect().right() + 1,
                         [&](std::u16string_view piece, double x) {
                           painter.drawText(QPointF(x, baseline), Piece(piece));
                         });
  }

 private:
  Line line_;
  const TColor& surface_;
  QColor colour_ = Qt::black;
};

// What a screen reader is told of a label: static text, its line.
class AccessibleLabel final : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<const Label*>(widget())->Text();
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
  LabelPeer(QWidget& client, const forms::detail::TToolkitScale& scale, const TColor& surface)
      : label_(std::make_unique<Label>(&client, surface)), scale_(scale) {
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

  void SetText(std::string_view utf8) override {
    label_->SetLine(ToQString(utf8));
    NameChanged();
  }

  void AppendText(std::string_view utf8) override {
    label_->AppendToLine(ToQString(utf8));
    NameChanged();
  }

  void SetFont(const TFont& font) override {
    label_->SetLineFont(ToQFont(font, scale_), ToQColor(font.Color));
  }

  [[nodiscard]] forms::detail::TSize MeasureText() override {
    const qreal width = label_->MeasureLine();
    return {scale_.ToLogicalCeiling(width), scale_.ToLogical(LineHeight(label_->font()))};
  }

 private:
  // A screen reader reads the new text as it reads a native label's.
  void NameChanged() {
    QAccessibleEvent event(label_.get(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }

  std::unique_ptr<Label> label_;
  const forms::detail::TToolkitScale& scale_;
};

}  // namespace

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(QWidget& client,
                                                          const forms::detail::TToolkitScale& scale,
                                                          const TColor& surface) {
  return std::make_unique<LabelPeer>(client, scale, surface);
}

}  // namespace forms::qt
