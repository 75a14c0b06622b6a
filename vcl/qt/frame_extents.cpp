/*
 * Asks the X server how wide the window manager's frame is around a window, and where the frames
 * of other running copies of the program stand. Both questions go over the toolkit's own xcb
 * connection and read window properties through one helper that checks format and type before it
 * hands the values on. Results are divided by the window's device pixel ratio. Without xcb in the
 * build, or without an X11 connection at run time, the answers are empty and callers have to do
 * without them.
 */
#include "vcl/qt/frame_extents.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#ifdef TRELLISK_HAVE_XCB
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace vcl::qt {

#ifdef TRELLISK_HAVE_XCB
namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free,
// not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
  // The 0 asks the server to create the atom if it is new, so XCB_ATOM_NONE comes back only when
  // the request itself fails.
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, std::uint16_t(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, up to `count` of them.
template <typename Use>
bool ReadCardinals(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                   std::uint32_t count, Use use) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, count), nullptr));
  // A property that is not set comes back with format 0, so it fails here too and `use` is not
  // called.
  if (!reply || reply->format != 32 || reply->type != type) {
    return false;
  }
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 16 bytes make 4 values. They lie inside the reply, which is freed on
  // return, so `use` must copy what it wants to keep.
  return use(values, std::uint32_t(xcb_get_property_value_length(reply.get()) / 4));
}

}  // namespace

// Blocks the calling thread until the answer arrives or the wait runs out, and returns nothing in
// the second case.
std::optional<QMargins> AskFrameExtents(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return std::nullopt;
  }
  xcb_connection_t* x = x11->connection();
  // The native window must exist to be asked about; it stays unmapped.
  const auto id = xcb_window_t(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
  // A window manager that does not list the request would never answer, and the caller would sit
  // through the whole wait for nothing.
  const bool offered = ReadCardinals(x, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024,
                                     [&](const std::uint32_t* atoms, std::uint32_t n) {
                                       return std::find(atoms, atoms + n, request) != atoms + n;
                                     });
  if (!offered) {
    return std::nullopt;
  }

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  // The message goes to the root window with the substructure masks, which is how it reaches the
  // window manager; the window it asks about is named inside the message.
  xcb_send_event(x, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // Requests are buffered on this side, so the message is pushed out before the waiting begins.
  xcb_flush(x);

  // The window manager answers by setting the property, usually within a
  // millisecond or two; a busy machine gets a generous moment.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  std::optional<QMargins> margins;
  while (!margins && std::chrono::steady_clock::now() < deadline) {
    ReadCardinals(x, id, extents, XCB_ATOM_CARDINAL, 4,
                  [&](const std::uint32_t* v, std::uint32_t n) {
                    if (n == 4) {
                      // Left, right, top, bottom, in the screen's pixels.
                      const qreal ratio = window.devicePixelRatioF();
                      // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3. At a
                      // ratio of 2, the values 2, 2, 60, 2 give margins of 1, 30, 1, 1.
                      margins = QMargins(qRound(v[0] / ratio), qRound(v[2] / ratio),
                                         qRound(v[1] / ratio), qRound(v[3] / ratio));
                    }
                    return n == 4;
                  });
    if (!margins) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return margins;
}

namespace {

std::string WindowClass(xcb_connection_t* x, xcb_window_t window) {
  // The length counts 32-bit units, so 64 allows 256 bytes. The property holds two strings, each
  // ended by a zero byte; taking it by length keeps both for the comparison.
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
  if (!reply || reply->format != 8) {
    return {};
  }
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     std::size_t(xcb_get_property_value_length(reply.get())));
}

}  // namespace

std::vector<QPoint> FrameCornersOfOtherCopies(QWidget& window) {
  std::vector<QPoint> corners;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return corners;
  }
  xcb_connection_t* x = x11->connection();
  const auto own = xcb_window_t(window.winId());
  const std::string ownClass = WindowClass(x, own);
  // An empty class would match every window that has none.
  if (ownClass.empty()) {
    return corners;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
  const xcb_atom_t extentsAtom = Atom(x, "_NET_FRAME_EXTENTS");
  const auto ownPid = std::uint32_t(::getpid());
  const qreal ratio = window.devicePixelRatioF();
  std::vector<xcb_window_t> clients;
  ReadCardinals(x, root, Atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096,
                [&](const std::uint32_t* ids, std::uint32_t n) {
                  // Copied, because the loop below sends requests of its own after this reply has
                  // been freed.
                  clients.assign(ids, ids + n);
                  return true;
                });
  for (const xcb_window_t client : clients) {
    bool ours = false;
    ReadCardinals(x, client, pidAtom, XCB_ATOM_CARDINAL, 1,
                  [&](const std::uint32_t* v, std::uint32_t n) {
                    ours = n == 1 && v[0] == ownPid;
                    return true;
                  });
    // Another copy is a window of the same class from a different process. A window that states no
    // process id is not counted as ours, so our own is also ruled out by its id.
    if (ours || client == own || WindowClass(x, client) != ownClass) {
      continue;
    }
    const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, client, root, 0, 0), nullptr));
    // The window may have closed since the list was read; it is then left out.
    if (!place) {
      continue;
    }
    // These stay 0 when the window has no frame extents, and the corner is then that of its
    // contents.
    std::int32_t left = 0;
    std::int32_t top = 0;
    ReadCardinals(x, client, extentsAtom, XCB_ATOM_CARDINAL, 4,
                  [&](const std::uint32_t* v, std::uint32_t n) {
                    if (n == 4) {
                      left = std::int32_t(v[0]);
                      top = std::int32_t(v[2]);
                    }
                    return n == 4;
                  });
    // From the contents' corner back to the frame's: contents at 110, 140 with a left edge of 10
    // and a top of 40 give 100, 100, or 50, 50 at a ratio of 2. The ratio is that of our window,
    // not the other copy's.
    corners.emplace_back(qRound((place->dst_x - left) / ratio),
                         qRound((place->dst_y - top) / ratio));
  }
  return corners;
}

#else

std::optional<QMargins> AskFrameExtents(QWidget&) {
  return std::nullopt;
}

std::vector<QPoint> FrameCornersOfOtherCopies(QWidget&) {
  return {};
}

#endif

}  // namespace vcl::qt
