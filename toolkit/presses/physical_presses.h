#pragma once

#include "toolkit/presses/display_stamp.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>

// Which downs on a button are physical presses, each to click it once, and
// which only repeat a held key; from the downs and ups that reach the button,
// of the mouse button, touch points and keys, whichever ups never reach it.
class PhysicalPresses {
  public:
    // How a held key's repeats reach the button. An X server repeats it as a
    // release and a press with one stamp to every client that does not ask
    // for presses alone, and Qt does not ask; Qt marks such a pair as a
    // repeat, and also the next press of a key whose release it never saw.
    // Elsewhere (Wayland) Qt makes the repeats itself and marks each, and
    // only them; where unmarked presses alone repeat a key, nothing tells
    // them from new presses but time: a key's unmarked presses then repeat
    // within `DefaultKeyRepeatDelay`, the X server's default, and
    // `RepeatLateness`, as a busy machine fires its timer late.
    enum class Repeats { InPairs, Marked };
    explicit PhysicalPresses(Repeats repeats);
    static constexpr std::chrono::milliseconds RepeatLateness{100};
    static constexpr std::chrono::milliseconds DefaultKeyRepeatDelay{660};

    // A key going down or up. Keys are known by what was pressed: the scan
    // code where the platform gives one, so that the release of Space is
    // known as such when Shift, pressed meanwhile, makes another symbol of it.
    struct Key {
        int id;
        // None where the event carries no stamp.
        std::optional<DisplayStamp> stamp;
        // Marked as a repeat by the platform.
        bool markedRepeat = false;
    };
    // Whether it is a new press rather than a repeat of a held key. A key
    // still down, as far as the button knows, may have been released unseen:
    // its release went to another client, which grabbed the keyboard or had
    // the focus meanwhile.
    bool keyDown(const Key& key);
    void keyUp(const Key& key);
    bool keyIsDown(int id) const;
    // The keys' releases go elsewhere from now on.
    void focusLost();

    // A mouse button or a touch point does not repeat: each of its downs is a
    // press of its own. A touch point reported down twice is pressed once.
    void mouseDown();
    void mouseUp();
    bool mouseIsDown() const;
    bool touchDown(int point);
    void touchUp(int point);
    void touchCancelled();

    // Whether any press holds the button down.
    bool held() const;

  private:
    bool stillHeld(const Key& key) const;
    bool releasedAndPressedAtOnce(const Key& key) const;

    Repeats repeats_;
    // Each key down with the stamp of its latest press or repeat.
    std::map<int, std::optional<DisplayStamp>> keysDown_;
    // Each key's latest release, until its next down.
    std::map<int, std::optional<DisplayStamp>> keysReleased_;
    bool mouseDown_ = false;
    std::set<int> touchPoints_;
};
