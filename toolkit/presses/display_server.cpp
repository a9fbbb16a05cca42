#include "toolkit/presses/display_server.h"

#include <QGuiApplication>

#include <sys/socket.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform answers too, without a connection.
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// Wayland compositors and X servers reached through a local socket run on this
// machine (Xorg, Xwayland, Xvfb). An X server reached over the network may run
// on another one: `ssh -X` forwards the display through a port on localhost.
bool displayServerOnThisMachine()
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

bool keysRepeatInPairs()
{
    return xConnection() != nullptr;
}
