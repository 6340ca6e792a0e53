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

class QScreen;
class QWidget;
struct xcb_connection_t;

namespace forms::qt {

// A reply from xcb, which its receiver frees.
template <class T>
using XcbReply = std::unique_ptr<T, decltype([](T* reply) { std::free(reply); })>;
// The atom `name`, made unless `onlyIfExists`; XCB_ATOM_NONE where none is.
[[nodiscard]] std::uint32_t InternAtom(xcb_connection_t* connection, std::string_view name,
                                       bool onlyIfExists);

// The form's logical pixels in Qt's on `screen`: what Qt's device pixel
// ratio leaves of its density over 96; the identity with Qt's usual settings.
[[nodiscard]] forms::detail::TToolkitScale ScaleOn(const QScreen* screen);

[[nodiscard]] QFont ToQFont(const TFont& font, const forms::detail::TToolkitScale& scale = {});
[[nodiscard]] QColor ToQColor(TColor color);
[[nodiscard]] inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// `fixed` where it reads well on `surface`, else the scheme's `systemText`.
[[nodiscard]] QColor ReadableColor(QColor fixed, QColor surface, QColor systemText);
[[nodiscard]] int LineHeight(const QFont& font);

// Qt's pixels on a screen's device pixels: scaled by the device pixel ratio
// and rounded (qRound), exactly so on a screen at the origin. Qt keeps a
// screen's corner at its device position: elsewhere the numbers differ by
// the corner's shift, a whole pixel where its scaled position is one.
[[nodiscard]] int ToScreenDevicePixels(int toolkit, qreal ratio);
// The longest client length in Qt's pixels that the device draws within
// `outerToolkit` Qt pixels with a frame of `frameDevice` device pixels; at
// least 1. The frame rounded to Qt's first could be a pixel off each side.
[[nodiscard]] int ClientLengthWithin(int outerToolkit, qreal frameDevice, qreal ratio);

// The frame the window manager puts around a window, in device pixels. On
// X11 it is asked for when the window is made, so that the window is first
// laid out at the client size it keeps; after the map, which no Qt event
// tells, `maybeKnown` is called, later in the event loop, whenever the X
// events may have told it. Elsewhere it is what Qt reports once shown.
class WindowFrame final : public QAbstractNativeEventFilter {
 public:
  WindowFrame(QWidget& window, std::function<void()> maybeKnown);
  ~WindowFrame() override;

  // Before the map: the answer to the request, waited for a little; once.
  [[nodiscard]] std::optional<QMarginsF> AnswerBeforeMapping();
  // As it stands (_NET_FRAME_EXTENTS, else the frame window's geometry; off
  // X11 Qt's own frame); nothing while it is unknown or empty.
  [[nodiscard]] std::optional<QMarginsF> Current() const;
  // No more calls of `maybeKnown`.
  void StopWatching();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  std::function<void()> maybeKnown_;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t handle_ = 0;
  std::uint32_t extentsAtom_ = 0;
  bool extentsSupported_ = false;
  bool requested_ = false;
  bool watching_ = false;
};

// A control lives in its window's `client` widget and maps its sizes by the
// window's `scale`, which outlives it and changes with the screen's density;
// a label paints on the form's colour, `surface`, which outlives it too.
std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(QWidget& client,
                                                          const forms::detail::TToolkitScale& scale,
                                                          const TColor& surface);
std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(
    TButton& button, QWidget& client, const forms::detail::TToolkitScale& scale);

// The controls on `client` in the order screen readers walk them: by rows
// from the top, each row from the left.
[[nodiscard]] QList<QWidget*> InReadingOrder(const QWidget& client);
// Has Qt's accessibility describe each `Widget` by an `Accessible`; once.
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
void InstallAccessibleWindow();
// After a press: where Qt can announce to screen readers, one announcement
// reading the labels on `client` whose text changed, from `source`.
void AnnounceChangedLabels(const QWidget& client, QObject& source);

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form);

// Before QApplication: points Qt's accessibility bridge, for screen readers,
// at the session bus the process has (in the environment, XDG_RUNTIME_DIR or
// dbus-launch's on its X display), else at an address where nothing answers.
void KeepSessionBusFromAutolaunching();

// The number `text` holds as Qt reads a scale factor: in the C locale,
// blanks around it aside; nothing if it holds no finite number.
[[nodiscard]] std::optional<double> ScaleNumber(std::string_view text);
// Before QApplication: what scales the form in Qt, held to the scales real
// screens have (ScaleRange.h): the density (QT_FONT_DPI, else Xft.dpi), then
// QT_SCREEN_SCALE_FACTORS, then QT_SCALE_FACTOR, each on top of those before.
// One that Qt cannot use, or that would take the form's scale out of range,
// is set aside, with one line on the standard error stream that names it.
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
