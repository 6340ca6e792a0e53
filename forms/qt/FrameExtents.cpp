#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "Backend.h"

namespace forms::qt {
namespace {

// How long the window manager has to answer. openbox answers within a
// millisecond; one that is busy does not hold the window back for long.
constexpr std::chrono::milliseconds kAnswerTime{100};
constexpr std::chrono::microseconds kPollInterval{200};

// The first `count` values of a 32-bit property; none where it has none.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type, std::uint32_t count) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
  if (reply == nullptr || reply->type != type || reply->format != 32) {
    return {};
  }
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + reply->value_len};
}

// _NET_FRAME_EXTENTS (left, right, top, bottom), if the window has it.
std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
  const std::vector<std::uint32_t> values =
      Values(connection, window, extents, XCB_ATOM_CARDINAL, 4);
  if (values.size() != 4) {
    return std::nullopt;
  }
  return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                  static_cast<int>(values[1]), static_cast<int>(values[3]));
}

// A reparenting window manager's frame: the window's offsets inside the
// topmost window below the root; nothing until it is reparented.
std::optional<QMargins> ReadFrameGeometry(xcb_connection_t* connection, xcb_window_t window) {
  xcb_window_t frame = window;
  for (;;) {
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
    if (tree == nullptr) {
      return std::nullopt;
    }
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
      break;
    }
    frame = tree->parent;
  }
  if (frame == window) {
    return std::nullopt;
  }
  const XcbReply<xcb_get_geometry_reply_t> outer(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
  const XcbReply<xcb_get_geometry_reply_t> inner(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  const XcbReply<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr));
  if (outer == nullptr || inner == nullptr || offset == nullptr) {
    return std::nullopt;
  }
  const int border = outer->border_width;
  const int left = offset->dst_x + border;
  const int top = offset->dst_y + border;
  return QMargins(left, top, outer->width + 2 * border - inner->width - left,
                  outer->height + 2 * border - inner->height - top);
}

}  // namespace

std::uint32_t InternAtom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists) {
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, static_cast<std::uint8_t>(onlyIfExists),
                                            static_cast<std::uint16_t>(name.size()), name.data()),
                            nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int ClientLengthWithin(int outerToolkit, qreal frameDevice, qreal ratio) {
  // A frame drawn by Qt may end between device pixels.
  const qreal device = ToScreenDevicePixels(outerToolkit, ratio) - frameDevice + 1e-9;
  int length = qRound(device / ratio);
  while (length > 1 && ToScreenDevicePixels(length, ratio) > device) {
    --length;
  }
  return std::max(1, length);
}

WindowFrame::WindowFrame(QWidget& window, std::function<void()> maybeKnown)
    : window_(window), maybeKnown_(std::move(maybeKnown)) {
  // Off X11 (Wayland, offscreen) there is no connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) {
    return;
  }
  const xcb_atom_t supported = InternAtom(connection, "_NET_SUPPORTED", false);
  const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS", false);
  extentsAtom_ = InternAtom(connection, "_NET_FRAME_EXTENTS", false);
  if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE || extentsAtom_ == XCB_ATOM_NONE) {
    return;
  }
  // The native window, with the properties the window manager estimates
  // its frame by (type, decorations), is made here if it is not yet.
  connection_ = connection;
  handle_ = static_cast<xcb_window_t>(window.winId());
  QCoreApplication::instance()->installNativeEventFilter(this);
  watching_ = true;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::vector<std::uint32_t> listed =
      Values(connection, root, supported, XCB_ATOM_ATOM, 1024);
  extentsSupported_ = std::ranges::find(listed, extentsAtom_) != listed.end();
  if (std::ranges::find(listed, request) == listed.end()) {
    return;
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = handle_;
  message.type = request;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  requested_ = true;
}

WindowFrame::~WindowFrame() { StopWatching(); }

std::optional<QMarginsF> WindowFrame::AnswerBeforeMapping() {
  if (!std::exchange(requested_, false)) {
    return std::nullopt;
  }
  // Qt's own thread reads the X events: the answer, a property on the
  // window, is asked for until it is there.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  for (;;) {
    if (const auto extents = ReadExtents(connection_, handle_, extentsAtom_)) {
      return QMarginsF(*extents);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<QMarginsF> WindowFrame::Current() const {
  if (connection_ == nullptr) {
    // Qt's own frame (its decorations on Wayland), in its pixels.
    const QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle->frameMargins().isNull()) {
      return std::nullopt;
    }
    return QMarginsF(handle->frameMargins()) * handle->devicePixelRatio();
  }
  // An empty frame is no news: a window manager may frame the window before
  // sizing the frame, or tell an empty one until it has made it (mutter 48,
  // whose frames another process draws).
  const std::optional<QMargins> frame = extentsSupported_
                                            ? ReadExtents(connection_, handle_, extentsAtom_)
                                            : ReadFrameGeometry(connection_, handle_);
  if (!frame.has_value() || frame->isNull()) {
    return std::nullopt;
  }
  return QMarginsF(*frame);
}

void WindowFrame::StopWatching() {
  if (std::exchange(watching_, false)) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool WindowFrame::nativeEventFilter(const QByteArray& eventType, void* message,
                                    qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  bool told = false;
  switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      told = notify->window == handle_ && notify->atom == extentsAtom_;
      break;
    }
    case XCB_REPARENT_NOTIFY:
      told = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == handle_;
      break;
    case XCB_CONFIGURE_NOTIFY:
      told = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == handle_;
      break;
    default:
      break;
  }
  if (told) {
    // Asked once Qt has taken the event in too.
    QMetaObject::invokeMethod(&window_, maybeKnown_, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace forms::qt
