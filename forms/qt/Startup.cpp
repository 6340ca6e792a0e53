// What the Qt back end does before and while QApplication comes up: keep
// Qt's accessibility bridge from starting a session bus of its own, set
// aside a scale factor Qt cannot use, and turn Qt's account of a display it
// cannot open into one line.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Backend.h"

namespace forms::qt {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The platforms Qt tries, in order: the ones QT_QPA_PLATFORM lists,
// otherwise Wayland and then X11 in a Wayland session, otherwise X11.
std::vector<std::string> PlatformsTried() {
  std::string list = Environment("QT_QPA_PLATFORM");
  if (list.empty()) {
    list = Environment("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
  }
  std::vector<std::string> platforms;
  for (const QByteArray& entry : QByteArray::fromStdString(list).split(';')) {
    // A platform may carry arguments after a colon: "vnc:size=800x600".
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
    if (!name.isEmpty()) {
      platforms.push_back(name.toStdString());
    }
  }
  return platforms;
}

std::string DisplayOf(const std::string& platform) {
  if (platform == "xcb") {
    const std::string display = Environment("DISPLAY");
    return display.empty() ? "the X display, but DISPLAY is not set"
                           : "the X display \"" + display + "\"";
  }
  if (platform.starts_with("wayland")) {
    const std::string display = Environment("WAYLAND_DISPLAY");
    return "the Wayland display \"" + (display.empty() ? std::string("wayland-0") : display) + "\"";
  }
  return "the \"" + platform + "\" platform";
}

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

std::vector<HeldMessage>* held = nullptr;
QtMessageHandler previousHandler = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The only fatal message while QApplication comes up is that no
    // platform could be opened; Qt would abort after it.
    std::string tried;
    for (const std::string& platform : PlatformsTried()) {
      tried += (tried.empty() ? "" : ", then ") + DisplayOf(platform);
    }
    if (tried.empty()) {
      // Only a list of nothing but separators and blanks names no platform.
      tried = "no platform: QT_QPA_PLATFORM is \"" + Environment("QT_QPA_PLATFORM") + "\"";
    }
    std::fprintf(stderr, "%s: could not open a display (tried %s)\n", program_invocation_short_name,
                 tried.c_str());
    std::fflush(stderr);
    // Qt is half made: nothing of it may be torn down.
    std::_Exit(EXIT_FAILURE);
  }
  held->push_back({type, QByteArray(context.category), text});
}

}  // namespace

void KeepSessionBusFromAutolaunching() {
  // Without a session bus libdbus would autolaunch one for Qt's
  // accessibility bridge: a dbus-daemon that outlives the program, and
  // ~/.dbus written into HOME. Where there is none, the bridge is pointed
  // at an address where nothing answers; a bus named by the environment or
  // at its standard place in XDG_RUNTIME_DIR is used as it stands, so that
  // screen readers reach the program.
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) {
    return;
  }
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  std::error_code error;
  if (!runtime.empty() &&
      std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error)) {
    return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

std::optional<double> UsableScaleFactor(std::string_view text) {
  // Qt reads the number as the C locale writes it; blanks around it aside.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  double factor = 0;
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, factor);
  if (error != std::errc() || rest != end || !std::isfinite(factor) || factor < kLeastScaleFactor ||
      factor > kGreatestScaleFactor) {
    return std::nullopt;
  }
  return factor;
}

void IgnoreUnusableScaleFactor() {
  const char* const value = std::getenv("QT_SCALE_FACTOR");
  if (value == nullptr || UsableScaleFactor(value)) {
    return;
  }
  std::fprintf(stderr,
               "%s: QT_SCALE_FACTOR=\"%s\" ignored: not a scale factor from %g to %g; the window "
               "keeps the screen's own scale\n",
               program_invocation_short_name, value, kLeastScaleFactor, kGreatestScaleFactor);
  unsetenv("QT_SCALE_FACTOR");
}

StartupMessages::StartupMessages() {
  held = new std::vector<HeldMessage>;
  previousHandler = qInstallMessageHandler(&Hold);
}

StartupMessages::~StartupMessages() {
  qInstallMessageHandler(previousHandler);
  const std::unique_ptr<std::vector<HeldMessage>> messages(std::exchange(held, nullptr));
  for (const HeldMessage& message : *messages) {
    // A message without a category is passed on without one: Qt writes a
    // category, even an empty one, before the message and a colon.
    const char* const category =
        message.category.isEmpty() ? nullptr : message.category.constData();
    qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, category),
                      message.text);
  }
}

}  // namespace forms::qt
