#include "toolkit/display_server.h"

#include <QGuiApplication>

#include <sys/socket.h>
#include <xcb/xcb.h>
// A field of xkb.h is named as a C++ keyword.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#ifdef __clang__
#pragma clang diagnostic pop
#endif

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform answers too, without a connection.
    return x11 ? x11->connection() : nullptr;
}

template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

// Wayland compositors and X servers reached through a local socket run on this
// machine (Xorg, Xwayland, Xvfb). An X server reached over the network may run
// on another one: `ssh -X` forwards the display through a port on localhost.
bool DisplayServerOnThisMachine()
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return true;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    return getpeername(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&peer),
                       &length) == 0 &&
           peer.ss_family == AF_UNIX;
}

std::optional<std::chrono::milliseconds> KeyRepeatDelay()
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return std::nullopt;
    const XReply<xcb_xkb_use_extension_reply_t> xkb(
        xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr),
        &std::free);
    if (!xkb || !xkb->supported)
        return std::nullopt;
    const XReply<xcb_xkb_get_controls_reply_t> controls(
        xcb_xkb_get_controls_reply(
            connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr),
        &std::free);
    if (!controls)
        return std::nullopt;
    return std::chrono::milliseconds(controls->repeatDelay);
}
