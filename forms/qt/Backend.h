#pragma once

// Shared by the Qt back end's files; nothing outside forms/qt includes it.

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Peers.h"
#include "ToolkitScale.h"
#include "forms/Graphics.h"

class QAccessibleInterface;
class QObject;
class QScreen;
class QWidget;

namespace forms::qt {

// A reply from xcb, which its receiver frees.
struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The form's logical pixels in Qt's on `screen`: what Qt's device pixel
// ratio leaves of the screen's density over 96. The identity with Qt's
// usual settings, and where there is no screen.
[[nodiscard]] forms::detail::TToolkitScale ScaleOn(const QScreen* screen);

[[nodiscard]] inline forms::detail::TRect ToRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// `font`, whose height is in logical pixels, at `scale`.
[[nodiscard]] QFont ToQFont(const TFont& font, const forms::detail::TToolkitScale& scale = {});
[[nodiscard]] QColor ToQColor(TColor color);
[[nodiscard]] inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// `fixed` where it reads well on `surface`, otherwise `systemText`, the
// scheme's text colour for that surface.
[[nodiscard]] QColor ReadableColor(QColor fixed, QColor surface, QColor systemText);
// The height of one line of text in `font`, as a whole number of pixels.
[[nodiscard]] int LineHeight(const QFont& font);

// The frame the window manager will put around a top-level window, known
// before the window shows: on X11 asked of a window manager that answers
// such a request, otherwise nothing.
class FrameExtentsRequest {
 public:
  // Asks, where it can; makes the window's native window to ask for.
  explicit FrameExtentsRequest(QWidget& window);
  // The frame in Qt's pixels at `devicePixelRatio`, waiting a little for
  // it; once.
  [[nodiscard]] std::optional<QMargins> Answer(qreal devicePixelRatio);

 private:
  void* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t extents_ = 0;
};

// Each control of a form lives in its window's client widget and maps its
// sizes by the window's scale, `scale`, which outlives it and changes when
// the window goes to a screen of another density. A label paints on the
// form's colour, `surface`, which outlives it too.
std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(QWidget& client,
                                                          const forms::detail::TToolkitScale& scale,
                                                          const TColor& surface);
std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(
    TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale);

// The form's controls on `client` in the order the screen reads: by rows
// from the top, each row from the left. Screen readers walk them so.
[[nodiscard]] QList<QWidget*> InReadingOrder(const QWidget& client);
// Lets Qt's accessibility ask `factory` for the interfaces of the objects
// it knows; once, however often called.
template <QAccessible::InterfaceFactory factory>
void InstallAccessibleFactory() {
  static const bool installed = (QAccessible::installFactory(factory), true);
  (void)installed;
}
// What a screen reader is told of a form's window (AccessibleWindow.cpp).
[[nodiscard]] QAccessibleInterface* AccessibleWindowFactory(const QString& className,
                                                            QObject* object);
// After a press: where Qt can announce to screen readers, one announcement
// reading the labels on `client` whose text changed, from `source`.
void AnnounceChangedLabels(const QWidget& client, QObject& source);

}  // namespace forms::qt

namespace forms::qt {
std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form);

// Points Qt's accessibility bridge at the session bus the process has, or
// the one kept on its X display, and where there is none keeps the bridge
// from autolaunching one. To be called before QApplication is made.
void KeepSessionBusFromAutolaunching();

// The scale factors Qt is let apply for QT_SCALE_FACTOR: one logical pixel
// from a sixteenth of a device pixel to sixteen of them. Beyond, windows of
// ordinary size shrink below a device pixel a control, or grow past the
// 16-bit coordinates of X11 (a 2048-pixel window at 16 is 32768 pixels);
// and Qt, given 0, a value past those or one that is not a finite number,
// shows no window at all and waits for ever.
inline constexpr double kLeastScaleFactor = 1.0 / 16;
inline constexpr double kGreatestScaleFactor = 16;
// The factor `text` sets, if Qt can use it.
[[nodiscard]] std::optional<double> UsableScaleFactor(std::string_view text);
// A QT_SCALE_FACTOR that Qt cannot use is removed from the environment, with
// one line on the standard error stream that names it: the window keeps the
// screen's own scale. To be called before QApplication is made.
void IgnoreUnusableScaleFactor();

// Held while QApplication is made. Qt's messages meanwhile wait and are
// passed on when it goes; if no display can be opened, the user reads one
// line that names the display tried, and the program ends with exit code 1.
class StartupMessages {
 public:
  StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;
  ~StartupMessages();
};
}  // namespace forms::qt
