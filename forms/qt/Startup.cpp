// Before and while QApplication comes up: the session bus, the sources of
// the form's scale, and a display that cannot be opened.

#include <pwd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Backend.h"
#include "ScaleRange.h"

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

// The number `text` holds, and nothing else.
template <class Number>
std::optional<Number> NumberIn(std::string_view text) {
  Number number{};
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && rest == end ? std::optional(number) : std::nullopt;
}

// A STRING property's text, up to `longest` 32-bit units; empty if none.
std::string StringProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                           std::uint32_t longest) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_STRING, 0, longest),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_STRING || reply->format != 8) {
    return "";
  }
  return {static_cast<const char*>(xcb_get_property_value(reply.get())), reply->value_len};
}

// The X resource Xft.dpi, read as Qt reads it, where Qt will open an X
// display: from the resources of its first screen, up to a megabyte.
std::optional<int> XftDpi() {
  const std::vector<std::string> platforms = PlatformsTried();
  if (platforms.empty() || platforms.front() != "xcb") {
    return std::nullopt;
  }
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) {
    return std::nullopt;  // Qt says so itself
  }
  const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
  // One resource a line: "Xft.dpi:\t96".
  const std::string resources =
      StringProperty(connection.get(), screen->root, XCB_ATOM_RESOURCE_MANAGER, 1U << 18);
  for (const QByteArray& line : QByteArray::fromStdString(resources).split('\n')) {
    if (line.startsWith("Xft.dpi:")) {
      return NumberIn<int>(line.mid(8).trimmed().toStdString());
    }
  }
  return std::nullopt;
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

// This machine's D-Bus id, as libdbus reads it.
std::string MachineId() {
  for (const char* const path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    std::string id;
    if (std::ifstream file(path); std::getline(file, id) && !id.empty()) {
      return id;
    }
  }
  return "";
}

// The address of the bus dbus-launch keeps on DISPLAY, found as libdbus
// does before autolaunching: _DBUS_SESSION_BUS_ADDRESS of the owner of
// _DBUS_SESSION_BUS_SELECTION_<user>_<machine id>; empty where there is none.
std::string SessionBusOnXDisplay() {
  const passwd* const user = getpwuid(getuid());
  const std::string machine = MachineId();
  if (Environment("DISPLAY").empty() || user == nullptr || machine.empty()) {
    return "";
  }
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) {
    return "";
  }
  // Atoms only looked up: where dbus-launch has made none, none is made.
  const std::string owned =
      "_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine;
  const xcb_atom_t selection = InternAtom(connection.get(), owned, true);
  const xcb_atom_t address = InternAtom(connection.get(), "_DBUS_SESSION_BUS_ADDRESS", true);
  if (selection == XCB_ATOM_NONE || address == XCB_ATOM_NONE) {
    return "";
  }
  const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr));
  if (owner == nullptr || owner->owner == XCB_WINDOW_NONE) {
    return "";
  }
  // The property may end in the string's terminating zero.
  const std::string text = StringProperty(connection.get(), owner->owner, address, 1024);
  return text.substr(0, text.find('\0'));
}

}  // namespace

void KeepSessionBusFromAutolaunching() {
  // A bus libdbus autolaunched would be a dbus-daemon that outlives the
  // program, and ~/.dbus written into HOME.
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) {
    return;
  }
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  std::error_code error;
  if (!runtime.empty() &&
      std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error)) {
    return;
  }
  const std::string on_display = SessionBusOnXDisplay();
  setenv("DBUS_SESSION_BUS_ADDRESS",
         on_display.empty() ? "unix:path=/dev/null" : on_display.c_str(), 1);
}

std::optional<double> ScaleNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  const std::optional<double> number = NumberIn<double>(text);
  return number && std::isfinite(*number) ? number : std::nullopt;
}

void HoldScaleSources() {
  forms::detail::TScaleRange range;
  const auto setAside = [](const std::string& what, const char* kind, const char* without) {
    std::fprintf(stderr,
                 "%s: %s ignored: not a %s that draws the form at %g to %g device pixels a "
                 "logical pixel; the window is drawn %s\n",
                 program_invocation_short_name, what.c_str(), kind, forms::detail::kLeastScale,
                 forms::detail::kGreatestScale, without);
  };
  // `name`, where it is set, stays if `usable` takes its value, else goes.
  const auto hold = [&](const char* name, const char* kind, const char* without,
                        const auto& usable) {
    const char* const value = std::getenv(name);
    if (value != nullptr && !usable(std::string(value))) {
      setAside(std::string(name) + "=\"" + value + "\"", kind, without);
      unsetenv(name);
    }
  };
  const auto takeDensity = [&](int dotsPerInch) {
    return range.Take(dotsPerInch / double{forms::detail::kLogicalPixelsPerInch});
  };

  // The density. Qt takes QT_FONT_DPI over Xft.dpi, and either only as a
  // whole number above 0; an empty QT_FONT_DPI is none.
  hold("QT_FONT_DPI", "density", "at the screen's own density", [&](const std::string& value) {
    const std::optional<int> dotsPerInch = NumberIn<int>(value);
    return value.empty() || (dotsPerInch && *dotsPerInch > 0 && takeDensity(*dotsPerInch));
  });
  if (Environment("QT_FONT_DPI").empty()) {
    if (const std::optional<int> xftDpi = XftDpi();
        xftDpi && *xftDpi > 0 && !takeDensity(*xftDpi)) {
      setAside("the X resource Xft.dpi \"" + std::to_string(*xftDpi) + "\"", "density",
               "at 96 dots per inch");
      setenv("QT_FONT_DPI", "96", 1);
    }
  }

  // Each screen's factor, as a list: "1.5;2", or by the screens' names,
  // "DP-1=1.5;HDMI-1=2". An empty list is none.
  hold("QT_SCREEN_SCALE_FACTORS", "list of scale factors", "at the screen's own scale",
       [&](const std::string& factors) {
         std::optional<double> least;
         std::optional<double> greatest;
         bool usable = true;
         for (const QByteArray& entry :
              QByteArray::fromStdString(factors).replace(',', ';').split(';')) {
           const qsizetype equals = entry.lastIndexOf('=');
           const std::optional<double> factor =
               ScaleNumber((equals < 0 ? entry : entry.mid(equals + 1)).toStdString());
           usable = usable && factor.has_value();
           if (factor) {
             least = std::min(least.value_or(*factor), *factor);
             greatest = std::max(greatest.value_or(*factor), *factor);
           }
         }
         return factors.empty() || (usable && least && range.Take(*least, *greatest));
       });

  // Given 0, a value past the range or one that is not a finite number, Qt
  // shows no window at all and waits for ever.
  hold("QT_SCALE_FACTOR", "scale factor", "at the screen's own scale",
       [&](const std::string& value) {
         const std::optional<double> factor = ScaleNumber(value);
         return factor && range.Take(*factor);
       });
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
