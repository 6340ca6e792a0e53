// The frame an X11 window manager will put around a window, asked for
// before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the
// window is first laid out and painted at the client size it keeps. The
// question goes out when the window is made and the answer is read when
// it is about to show: the window manager answers while the form is read.
// Elsewhere, and where the window manager does not answer, nothing is
// known before the window shows.

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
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

enum AtomIndex { kNetSupported, kNetRequestFrameExtents, kNetFrameExtents, kAtomCount };
constexpr std::array<const char*, kAtomCount> kAtomNames{
    "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};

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

}  // namespace

FrameExtentsRequest::FrameExtentsRequest(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) {
    return;
  }
  std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
  for (std::size_t i = 0; i < kAtomCount; ++i) {
    cookies[i] = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
  }
  std::array<xcb_atom_t, kAtomCount> atoms{};
  for (std::size_t i = 0; i < kAtomCount; ++i) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookies[i], nullptr));
    if (reply == nullptr) {
      return;
    }
    atoms[i] = reply->atom;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  if (!Supports(connection, root, atoms[kNetSupported], atoms[kNetRequestFrameExtents])) {
    return;
  }
  // The native window, with the properties the window manager estimates
  // its frame by (type, decorations), is made here if it is not yet.
  const auto handle = static_cast<xcb_window_t>(window.winId());
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = handle;
  request.type = atoms[kNetRequestFrameExtents];
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
  connection_ = connection;
  window_ = handle;
  extents_ = atoms[kNetFrameExtents];
}

std::optional<QMargins> FrameExtentsRequest::Answer(qreal devicePixelRatio) {
  auto* connection = static_cast<xcb_connection_t*>(std::exchange(connection_, nullptr));
  if (connection == nullptr) {
    return std::nullopt;
  }
  // The answer is a property on the window. Qt's own thread reads the X
  // events, so the property itself is asked for until it is there.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  for (;;) {
    if (const auto extents = ReadExtents(connection, window_, extents_)) {
      // The window manager's pixels are the device's.
      const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
      return QMargins(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                      qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace forms::qt
