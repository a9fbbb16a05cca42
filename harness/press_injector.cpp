// Presses keys and the mouse button in one X window through XTest, as a person
// would, from one process, so that no start-up of a tool falls between a
// press and its time. Reads one command a line from stdin:
//   key KEYS HOLD_MS      KEYS: key names joined by '+', e.g. space, Return, ctrl+v
//   click X Y HOLD_MS     button 1 at X, Y in the window
//   wait MS
// and answers each with a line: for key and click the moment of the press on
// the monotonic clock in milliseconds, which is the clock X servers stamp
// input with, and the X server's own time of it; "ok" for wait.
//   press_injector WINDOW-ID
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<KeyCode> keyCodes(Display* display, const std::string& keys)
{
    std::vector<KeyCode> codes;
    std::istringstream names(keys);
    for (std::string name; std::getline(names, name, '+');) {
        if (name == "ctrl")
            name = "Control_L";
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        if (code == 0)
            throw std::runtime_error("no key " + name);
        codes.push_back(code);
    }
    return codes;
}

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (argc != 2 || !display) {
        std::cerr << "usage: press_injector WINDOW-ID, with DISPLAY set\n";
        return 2;
    }
    const Window window = std::stoul(argv[1]);
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, own, PropertyChangeMask);
    try {
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream command(line);
            std::string verb;
            command >> verb;
            if (verb == "wait") {
                int ms = 0;
                command >> ms;
                sleepMs(ms);
                std::cout << "ok" << std::endl;
                continue;
            }
            std::vector<KeyCode> keys;
            int x = 0, y = 0, holdMs = 0;
            if (verb == "key") {
                std::string names;
                command >> names;
                keys = keyCodes(display, names);
            } else if (verb == "click") {
                command >> x >> y;
                int rootX = 0, rootY = 0;
                Window child = 0;
                XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX,
                                      &rootY, &child);
                XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
                XSync(display, False);
            } else {
                throw std::runtime_error("unknown command: " + line);
            }
            command >> holdMs;
            if (!command)
                throw std::runtime_error("incomplete command: " + line);

            for (KeyCode key : keys)
                XTestFakeKeyEvent(display, key, True, CurrentTime);
            if (keys.empty())
                XTestFakeButtonEvent(display, 1, True, CurrentTime);
            // A change to a window of our own in the same batch: the server
            // stamps it with its time as it stamps the press.
            XChangeProperty(display, own, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
            XSync(display, False);
            const double pressedAt = monotonicMs();
            XEvent changed;
            XWindowEvent(display, own, PropertyChangeMask, &changed);
            sleepMs(holdMs);
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                XTestFakeKeyEvent(display, *key, False, CurrentTime);
            if (keys.empty())
                XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
            std::cout << std::fixed << std::setprecision(3) << pressedAt << ' '
                      << changed.xproperty.time << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << "press_injector: " << error.what() << '\n';
        return 1;
    }
    XCloseDisplay(display);
}
