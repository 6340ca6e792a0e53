#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "Backend.h"
#include "Contrast.h"
#include "GrowingLine.h"

namespace forms::qt {
namespace {

using Line = forms::detail::GrowingLine<char16_t>;

// A piece of the line as Qt's text, without a copy.
QString Piece(std::u16string_view piece) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(piece.data()),
                              static_cast<qsizetype>(piece.size()));
}

// A line of text that paints from its run cache rather than laying out its
// whole text on every paint. Its text is the toolkit's only copy, which
// screen readers read through AccessibleLabel. It holds its colour itself,
// not in its palette: a change of theme may give every widget a new one.
class Label final : public QWidget, public forms::detail::LabelPeer {
 public:
  Label(QWidget& client, const forms::detail::TToolkitScale& scale, const TColor& surface)
      : QWidget(&client), scale_(scale), surface_(surface) {
    // A label that grows repaints only what its growth uncovers.
    setAttribute(Qt::WA_StaticContents);
    // A child shows with its window (see the button's peer).
    if (client.isVisible()) {
      show();
    }
  }

  void SetBounds(const forms::detail::TRect& bounds) override {
    const forms::detail::TRect scaled = scale_.ToToolkit(bounds);
    setGeometry(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
  }

  void SetText(std::string_view utf8) override {
    const QString text = ToQString(utf8);
    const QString before = Text();
    line_.Replace(text.toStdU16String());
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    Changed(event);
  }

  void AppendText(std::string_view utf8) override {
    const QString text = ToQString(utf8);
    const auto end = static_cast<int>(line_.Line().size());
    line_.Append(text.toStdU16String());
    QAccessibleTextInsertEvent event(this, end, text);
    Changed(event);
  }

  void SetFont(const TFont& font) override {
    setFont(ToQFont(font, scale_));
    // The font's greatest overhang, its combining marks' (some half an em),
    // also holds what kerning moves a letter back, and an italic's stroke.
    const QFontMetricsF metrics(this->font());
    inkReach_ = -std::min({0.0, metrics.minLeftBearing(), metrics.minRightBearing()});
    colour_ = ToQColor(font.Color);
    line_.Forget();
    update();
  }

  [[nodiscard]] forms::detail::TSize MeasureText() override {
    using Extent = Line::Repaint::Extent;
    const QFontMetricsF metrics(font());
    const Line::Repaint repaint = line_.MeasureChanges(
        [&](std::u16string_view piece) { return metrics.horizontalAdvance(Piece(piece)); },
        inkReach_);
    if (repaint.What == Extent::Whole) {
      update();
    } else if (repaint.What == Extent::Span) {
      update(repaint.From, 0, repaint.To - repaint.From, height());
    }
    return {scale_.ToLogicalCeiling(line_.Width()), scale_.ToLogical(LineHeight(font()))};
  }

  [[nodiscard]] bool TakeChanged() { return std::exchange(changed_, false); }

  [[nodiscard]] QString Text() const {
    const std::u16string& line = line_.Line();
    return QString(reinterpret_cast<const QChar*>(line.data()),
                   static_cast<qsizetype>(line.size()));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(ReadableColor(colour_, ToQColor(surface_),
                                 ToQColor(forms::detail::SystemTextColorOn(surface_))));
    // Each piece centred in a line's height, as QLabel draws: Qt then puts
    // the baseline and the underline on whole device pixels, where the
    // font's ascent (18.72 pixels for the form's font) would put them
    // between rows at a ratio of 2 or 1.25.
    const int lineHeight = LineHeight(font());
    // Every run whose ink reaches into the rectangle, past its advances too.
    line_.ForEachShowing(
        event->rect().left() - inkReach_, event->rect().right() + 1 + inkReach_,
        [&](std::u16string_view piece, double x) {
          painter.drawText(QRectF(x, 0, width() - x, lineHeight),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                           Piece(piece));
        });
  }

 private:
  // A screen reader reads the new text as it reads a native label's: the
  // text changed, and with it the name.
  void Changed(QAccessibleEvent& textEvent) {
    changed_ = true;
    QAccessible::updateAccessibility(&textEvent);
    QAccessibleEvent nameEvent(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameEvent);
  }

  Line line_;
  double inkReach_ = 0;
  const forms::detail::TToolkitScale& scale_;
  const TColor& surface_;
  QColor colour_ = Qt::black;
  bool changed_ = false;
};

// What a screen reader is told of a label: static text, read-only, whose
// name and text are its line, and whose parent is the form's window.
class AccessibleLabel final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }

  [[nodiscard]] QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(widget()->window());
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }

  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Line() : QAccessibleWidget::text(kind);
  }

  // The line as text to walk by character, word or line. It has no caret
  // and cannot be selected.
  [[nodiscard]] QString text(int startOffset, int endOffset) const override {
    return Line().mid(startOffset, endOffset - startOffset);
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(Line().size()); }
  [[nodiscard]] QRect characterRect(int offset) const override {
    const QString line = Line();
    if (offset < 0 || offset >= line.size()) {
      return {};
    }
    const QFontMetricsF metrics(widget()->font());
    const qreal left = metrics.horizontalAdvance(line.left(offset));
    const QRectF rect(left, 0, metrics.horizontalAdvance(line.mid(offset, 1)), metrics.height());
    return rect.toAlignedRect().translated(widget()->mapToGlobal(QPoint(0, 0)));
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QString line = Line();
    const qreal x = widget()->mapFromGlobal(point).x();
    const QFontMetricsF metrics(widget()->font());
    if (x < 0 || x >= metrics.horizontalAdvance(line)) {
      return -1;
    }
    // The last offset whose character starts at or before x (by hand: the
    // fuzzers' clang 14 takes no iota view of libstdc++ 12 as a range).
    qsizetype low = 0;
    qsizetype high = line.size() - 1;
    while (low < high) {
      const qsizetype middle = (low + high + 1) / 2;
      if (metrics.horizontalAdvance(line.left(middle)) <= x) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return static_cast<int>(low);
  }
  [[nodiscard]] QString attributes(int /*offset*/, int* startOffset,
                                   int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
  [[nodiscard]] int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  [[nodiscard]] int selectionCount() const override { return 0; }
  void selection(int /*index*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*startOffset*/, int /*endOffset*/) override {}
  void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}

 private:
  [[nodiscard]] QString Line() const { return static_cast<const Label*>(widget())->Text(); }
};

}  // namespace

void AnnounceChangedLabels([[maybe_unused]] const QWidget& client,
                           [[maybe_unused]] QObject& source) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QStringList lines;
  for (QWidget* child : InReadingOrder(client)) {
    auto* label = dynamic_cast<Label*>(child);
    if (label != nullptr && label->TakeChanged() && QAccessible::isActive()) {
      lines << label->Text();
    }
  }
  if (!lines.isEmpty()) {
    QAccessibleAnnouncementEvent event(&source, lines.join(u". "));
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
  }
#endif
}

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(QWidget& client,
                                                          const forms::detail::TToolkitScale& scale,
                                                          const TColor& surface) {
  InstallAccessible<Label, AccessibleLabel>();
  return std::make_unique<Label>(client, scale, surface);
}

}  // namespace forms::qt
