// Presses keys and the mouse button in one X window through XTest, as a person
// would, from one process, so that no start-up of a tool falls between a
// press and its time. Reads one command a line from stdin:
//   key KEYS HOLD_MS      KEYS: key names joined by '+', e.g. space, Return, ctrl+v, shift+End
//   click X Y HOLD_MS     button 1 at X, Y in the window
//   keydown KEYS          the keys go down and stay down ...
//   keyup KEYS            ... until this
//   buttondown X Y        button 1 goes down at X, Y and stays down ...
//   buttonup              ... until this
//   shown KEYS|X,Y HOLD_MS RX RY RW RH
//                         presses the keys, or button 1 at X, Y, for the hold,
//                         and watches the region RX RY RW RH of the window
//   grab                  the injector grabs the keyboard, as a screen locker
//   ungrab                or a pop-up menu does, and lets it go
//   focusaway             a window of the injector's takes the keyboard focus,
//   focusback             as another program's does, and gives it back
//   disown SELECTION      nobody owns the selection (CLIPBOARD, PRIMARY) any more
//   own SELECTION         the injector owns it, and never answers a request for it
//   wait MS
// and answers each with a line: for key, click, keydown and buttondown the
// moment of the press on the monotonic clock in milliseconds, which is the
// clock X servers stamp input with, and the X server's own time of it; for
// shown, the moment of the press and the moment the region first changed
// after it, or "-" when it did not within two seconds, then the X server's time
// of the press; "ok" for the others.
//   press_injector WINDOW-ID
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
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

class Injector {
  public:
    Injector(Display* display, Window window)
        : display_(display),
          window_(window),
          own_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0))
    {
        XSelectInput(display, own_, PropertyChangeMask);
    }

    std::vector<KeyCode> keyCodes(const std::string& keys) const
    {
        std::vector<KeyCode> codes;
        std::istringstream names(keys);
        for (std::string name; std::getline(names, name, '+');) {
            if (name == "ctrl")
                name = "Control_L";
            if (name == "shift")
                name = "Shift_L";
            const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
            if (code == 0)
                throw std::runtime_error("no key " + name);
            codes.push_back(code);
        }
        return codes;
    }

    // Presses the keys in order; returns when the server has them.
    std::string keysDown(const std::vector<KeyCode>& keys)
    {
        for (KeyCode key : keys)
            XTestFakeKeyEvent(display_, key, True, CurrentTime);
        return moment();
    }

    void keysUp(const std::vector<KeyCode>& keys)
    {
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(display_, *key, False, CurrentTime);
        XSync(display_, False);
    }

    std::string buttonDown(int x, int y)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XSync(display_, False);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        return moment();
    }

    void buttonUp()
    {
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }

    void grabKeyboard()
    {
        if (XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync,
                          GrabModeAsync, CurrentTime) != GrabSuccess)
            throw std::runtime_error("the keyboard cannot be grabbed");
        XSync(display_, False);
    }

    void ungrabKeyboard()
    {
        XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
    }

    void focusAway()
    {
        XMapWindow(display_, own_);
        XSync(display_, False);
        XSetInputFocus(display_, own_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    void focusBack()
    {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XUnmapWindow(display_, own_);
        XSync(display_, False);
    }

    void disown(const std::string& selection) { setOwner(selection, None); }
    void own(const std::string& selection) { setOwner(selection, own_); }

    // Presses, holds, and watches the region for the press to show.
    std::string pressShown(const std::vector<KeyCode>& keys, int x, int y, int holdMs,
                           const XRectangle& region)
    {
        XImage* before = grab(region);
        const std::string moment = keys.empty() ? buttonDown(x, y) : keysDown(keys);
        const double pressedAt = std::stod(moment);
        std::string shownAt = "-";
        bool held = true;
        for (double now = pressedAt; now < pressedAt + 2000 && (held || shownAt == "-");
             now = monotonicMs()) {
            if (held && now >= pressedAt + holdMs) {
                if (keys.empty())
                    buttonUp();
                else
                    keysUp(keys);
                held = false;
            }
            if (shownAt == "-" && differs(before, region)) {
                std::ostringstream at;
                at << std::fixed << std::setprecision(3) << monotonicMs();
                shownAt = at.str();
            }
            sleepMs(1);
        }
        if (held) {
            if (keys.empty())
                buttonUp();
            else
                keysUp(keys);
        }
        XDestroyImage(before);
        std::ostringstream line;
        line << std::fixed << std::setprecision(3) << pressedAt << ' ' << shownAt << ' '
             << moment.substr(moment.find(' ') + 1);
        return line.str();
    }

  private:
    void setOwner(const std::string& selection, Window owner)
    {
        XSetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False), owner,
                           CurrentTime);
        XSync(display_, False);
    }

    XImage* grab(const XRectangle& region) const
    {
        return XGetImage(display_, window_, region.x, region.y, region.width, region.height,
                         AllPlanes, ZPixmap);
    }

    bool differs(XImage* before, const XRectangle& region) const
    {
        XImage* now = grab(region);
        const std::size_t size = static_cast<std::size_t>(now->bytes_per_line) * now->height;
        const bool changed = std::memcmp(before->data, now->data, size) != 0;
        XDestroyImage(now);
        return changed;
    }

    // When the input just sent happened: a change to a window of our own in
    // the same batch, which the server stamps with its time as it stamps the
    // input; and our monotonic clock once the server has both.
    std::string moment()
    {
        XChangeProperty(display_, own_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XSync(display_, False);
        const double at = monotonicMs();
        XEvent changed;
        XWindowEvent(display_, own_, PropertyChangeMask, &changed);
        std::ostringstream line;
        line << std::fixed << std::setprecision(3) << at << ' ' << changed.xproperty.time;
        return line.str();
    }

    Display* display_;
    Window window_;
    Window own_;
};

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (argc != 2 || !display) {
        std::cerr << "usage: press_injector WINDOW-ID, with DISPLAY set\n";
        return 2;
    }
    Injector injector(display, std::stoul(argv[1]));
    try {
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream command(line);
            std::string verb, keys;
            int x = 0, y = 0, ms = 0;
            command >> verb;
            if (verb == "key" || verb == "keydown" || verb == "keyup" || verb == "disown" ||
                verb == "own")
                command >> keys;
            if (verb == "click" || verb == "buttondown")
                command >> x >> y;
            if (verb == "key" || verb == "click" || verb == "wait" || verb == "shown") {
                if (verb == "shown")
                    command >> keys;
                command >> ms;
            }
            XRectangle region{};
            if (verb == "shown")
                command >> region.x >> region.y >> region.width >> region.height;
            if (!command)
                throw std::runtime_error("incomplete command: " + line);

            std::string answer = "ok";
            if (verb == "key") {
                const std::vector<KeyCode> codes = injector.keyCodes(keys);
                answer = injector.keysDown(codes);
                sleepMs(ms);
                injector.keysUp(codes);
            } else if (verb == "click") {
                answer = injector.buttonDown(x, y);
                sleepMs(ms);
                injector.buttonUp();
            } else if (verb == "keydown") {
                answer = injector.keysDown(injector.keyCodes(keys));
            } else if (verb == "keyup") {
                injector.keysUp(injector.keyCodes(keys));
            } else if (verb == "buttondown") {
                answer = injector.buttonDown(x, y);
            } else if (verb == "buttonup") {
                injector.buttonUp();
            } else if (verb == "shown") {
                const auto comma = keys.find(',');
                answer = comma == std::string::npos
                             ? injector.pressShown(injector.keyCodes(keys), 0, 0, ms, region)
                             : injector.pressShown({}, std::stoi(keys.substr(0, comma)),
                                                   std::stoi(keys.substr(comma + 1)), ms, region);
            } else if (verb == "grab") {
                injector.grabKeyboard();
            } else if (verb == "ungrab") {
                injector.ungrabKeyboard();
            } else if (verb == "focusaway") {
                injector.focusAway();
            } else if (verb == "focusback") {
                injector.focusBack();
            } else if (verb == "disown") {
                injector.disown(keys);
            } else if (verb == "own") {
                injector.own(keys);
            } else if (verb == "wait") {
                sleepMs(ms);
            } else {
                throw std::runtime_error("unknown command: " + line);
            }
            std::cout << answer << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << "press_injector: " << error.what() << '\n';
        return 1;
    }
    XCloseDisplay(display);
}
