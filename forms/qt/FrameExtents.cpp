#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <span>
#include <thread>
#include <utility>

#include "Backend.h"

namespace forms::qt {
namespace {

// How long the window manager has to answer. openbox answers within a
// millisecond; one that is busy does not hold the window back for long.
constexpr std::chrono::milliseconds kAnswerTime{100};
constexpr std::chrono::microseconds kPollInterval{200};

// The four cardinals of _NET_FRAME_EXTENTS (left, right, top, bottom), if
// the window has them.
std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  std::array<std::uint32_t, 4> values{};
  std::memcpy(values.data(), xcb_get_property_value(reply.get()), sizeof values);
  return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                  static_cast<int>(values[1]), static_cast<int>(values[3]));
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
              xcb_atom_t wanted) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
    return false;
  }
  const std::span atoms(
      static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())),
      static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t));
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The frame of a window that the window manager has reparented into a
// frame window of its own: the offsets of the window inside the topmost
// window below the root. Nothing while the window is not yet reparented.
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
  const auto atom = [connection](const char* name) -> xcb_atom_t {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  const xcb_atom_t supported = atom("_NET_SUPPORTED");
  const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
  extentsAtom_ = atom("_NET_FRAME_EXTENTS");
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
  extentsSupported_ = Supports(connection, root, supported, extentsAtom_);
  if (!Supports(connection, root, supported, request)) {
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
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  // The answer is a property on the window. Qt's own thread reads the X
  // events, so the property itself is asked for until it is there.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  for (;;) {
    if (const auto extents = ReadExtents(connection, handle_, extentsAtom_)) {
      return QMarginsF(*extents);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<QMarginsF> WindowFrame::Current() const {
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  if (connection == nullptr) {
    // Qt's own frame (its decorations on Wayland), in its pixels.
    const QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle->frameMargins().isNull()) {
      return std::nullopt;
    }
    return QMarginsF(handle->frameMargins()) * handle->devicePixelRatio();
  }
  // A window manager that sets the property may frame the window before it
  // has sized the frame, and one may tell an empty frame until it has made
  // the frame (mutter 48, whose frames another process draws): an empty
  // frame is no news, and leaves the outer size as the client's.
  const std::optional<QMargins> frame = extentsSupported_
                                            ? ReadExtents(connection, handle_, extentsAtom_)
                                            : ReadFrameGeometry(connection, handle_);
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
    QMetaObject::invokeMethod(
        &window_, [callback = maybeKnown_] { callback(); }, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace forms::qt
