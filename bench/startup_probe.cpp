// startup_probe COMMAND [ARG...]
//
// Starts COMMAND on the X display in $DISPLAY and waits for its first frame:
// the first new top-level window to be mapped, and then a pixel inside it to
// change from black, the colour of an unpainted window over the root of an
// Xvfb started with -br. Prints the time since exec to the first frame in
// milliseconds, the process's peak resident memory (VmHWM) in kB at that
// moment and the time since exec to the map, then ends it.
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Timeout = std::chrono::seconds(20);

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message);
    std::exit(2);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Forks and execs the command; a close-on-exec pipe tells whether exec worked.
pid_t launch(char** argv)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        fail("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        execvp(argv[0], argv);
        const int error = errno;
        [[maybe_unused]] auto written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    const bool execFailed = read(report[0], &error, sizeof error) == sizeof error;
    close(report[0]);
    if (execFailed) {
        std::fprintf(stderr, "startup_probe: %s: %s\n", argv[0], std::strerror(error));
        std::exit(2);
    }
    return pid;
}

xcb_window_t waitForMap(xcb_connection_t* connection, xcb_window_t root, Clock::time_point start)
{
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < Timeout) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection), &std::free}) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event == root && !map->override_redirect)
                return map->window;
        }
        if (xcb_connection_has_error(connection))
            fail("lost the X connection");
        poll(&watch, 1, 100);
    }
    fail("no window was mapped in time");
}

// The pixel at (5, 5) of the window, or 0 while it cannot be read.
std::uint32_t pixel(xcb_connection_t* connection, xcb_window_t window)
{
    const auto cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 5, 5, 1, 1, ~0u);
    Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(connection, cookie, nullptr),
                                       &std::free};
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0;
    std::uint32_t value;
    std::memcpy(&value, xcb_get_image_data(image.get()), sizeof value);
    return value & 0xffffff;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        fail("usage: startup_probe COMMAND [ARG...]");
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot open the display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root,
                                                                       XCB_CW_EVENT_MASK, &mask));

    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv + 1);
    const xcb_window_t window = waitForMap(connection, root, start);
    const double mappedMs = msSince(start);
    while (pixel(connection, window) == 0) {
        if (Clock::now() - start > Timeout)
            fail("the window was never painted");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double elapsedMs = msSince(start);
    const long peakKb = peakResidentKb(pid);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("%.2f %ld %.2f\n", elapsedMs, peakKb, mappedMs);
}
