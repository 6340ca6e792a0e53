#pragma once

// Shared by the Qt back end's files, and by its tests.

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "Peers.h"
#include "ToolkitScale.h"
#include "forms/Graphics.h"

class QAccessibleInterface;
class QScreen;
class QWidget;

namespace forms::qt {

// A reply from xcb, which its receiver frees.
template <class T>
using XcbReply = std::unique_ptr<T, decltype([](T* reply) { std::free(reply); })>;

// The form's logical pixels in Qt's on `screen`: what Qt's device pixel
// ratio leaves of the screen's density over 96. The identity with Qt's
// usual settings, and where there is no screen.
[[nodiscard]] forms::detail::TToolkitScale ScaleOn(const QScreen* screen);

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

// Qt's pixels on a screen's device pixels: by the device pixel ratio,
// rounded as Qt rounds.
[[nodiscard]] int ToScreenDevicePixels(int toolkit, qreal ratio);
// The length in Qt's pixels of a client area that, with a frame of
// `frameDevice` device pixels around it, comes nearest to an outer length
// of `outerToolkit` Qt pixels as the device draws it without passing it;
// at least 1. The frame is the window manager's, drawn in device pixels:
// rounded to Qt's first, it would be off by up to a pixel each side.
[[nodiscard]] int ClientLengthWithin(int outerToolkit, qreal frameDevice, qreal ratio);

// The frame the window manager puts around a top-level window, in device
// pixels. On X11 it is asked for when the window is made, of a window
// manager that answers such a request (_NET_REQUEST_FRAME_EXTENTS), so that
// the window is first laid out at the client size it keeps; after the map,
// which no Qt event tells, the X events are watched: `maybeKnown` is
// called, later in the event loop, whenever the window manager may have
// told it (_NET_FRAME_EXTENTS) or framed the window (reparented or moved
// it). Elsewhere it is what Qt reports once the window shows.
class WindowFrame final : public QAbstractNativeEventFilter {
 public:
  WindowFrame(QWidget& window, std::function<void()> maybeKnown);
  ~WindowFrame() override;

  // Before the window maps: the window manager's answer to the request,
  // waiting a little for it; once.
  [[nodiscard]] std::optional<QMarginsF> AnswerBeforeMapping();
  // The frame as it now stands: _NET_FRAME_EXTENTS from a window manager
  // that sets it, otherwise the geometry of the frame window it put the
  // window in; elsewhere Qt's own frame, drawn at its scale; nothing while
  // it is not known or empty.
  [[nodiscard]] std::optional<QMarginsF> Current() const;
  // No more calls of `maybeKnown`.
  void StopWatching();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  std::function<void()> maybeKnown_;
  void* connection_ = nullptr;
  std::uint32_t handle_ = 0;
  std::uint32_t extentsAtom_ = 0;
  bool extentsSupported_ = false;
  bool requested_ = false;
  bool watching_ = false;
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
// Lets Qt's accessibility describe each `Widget` by an `Accessible` made
// from it; once, however often called.
template <class Widget, class Accessible>
void InstallAccessible() {
  static const bool installed =
      (QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
         auto* widget = dynamic_cast<Widget*>(object);
         // Qt's accessibility cache owns it.
         return widget != nullptr ? new Accessible(widget) : nullptr;
       }),
       true);
  (void)installed;
}
// What a screen reader is told of a form's window (AccessibleWindow.cpp).
void InstallAccessibleWindow();
// After a press: where Qt can announce to screen readers, one announcement
// reading the labels on `client` whose text changed, from `source`.
void AnnounceChangedLabels(const QWidget& client, QObject& source);

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form);

// Points Qt's accessibility bridge at the session bus the process has (in
// the environment or XDG_RUNTIME_DIR), or the one dbus-launch keeps on its
// X display, so that screen readers reach the program; where there is none,
// at an address where nothing answers. To be called before QApplication.
void KeepSessionBusFromAutolaunching();

// The number `text` holds as Qt reads a scale factor: in the C locale,
// blanks around it aside; nothing if it holds no finite number.
[[nodiscard]] std::optional<double> ScaleNumber(std::string_view text);
// What scales the form in Qt, held to the range of scales real screens have
// (ScaleRange.h): the density (QT_FONT_DPI, else the X resource Xft.dpi),
// then QT_SCREEN_SCALE_FACTORS, then QT_SCALE_FACTOR, each on top of those
// before it. One that Qt cannot use, or that would take the form's scale
// out of range, is set aside with one line on the standard error stream
// that names it: Qt draws the window without it. To be called before
// QApplication is made.
void HoldScaleSources();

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
