#pragma once

#include "toolkit/display_stamp.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>

// Which downs on a button are physical presses, each to click it once, and
// which only repeat a held key; from the downs and ups that reach the button,
// of the mouse button, touch points and keys, whichever ups never reach it.
class PhysicalPresses {
  public:
    // A display server repeats a held key once it has been down for its
    // repeat delay, and from then on at shorter intervals; a repeat may come
    // later by `RepeatLateness`, as the server's timer fires late when it is
    // busy. Where the display server does not say its delay, Qt repeats keys
    // itself (Wayland) and marks each repeat, and only repeats, as such; a
    // key's unmarked presses then repeat within `DefaultKeyRepeatDelay`, the
    // X server's default.
    using KeyRepeatDelayReader = std::function<std::optional<std::chrono::milliseconds>()>;
    // Reads the delay now, and again whenever a key still down goes down
    // more than `RepeatLateness` after its last down, as a first repeat
    // without a release or a press after a lost release does: the user may
    // have changed the delay meanwhile.
    explicit PhysicalPresses(KeyRepeatDelayReader reader);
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
    // still down, as far as the button knows, repeats only within the repeat
    // delay of its last press or repeat: its release may have gone to
    // another client, which grabbed the keyboard meanwhile. On X, Qt marks
    // the next press of that key as a repeat too.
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
    void readKeyRepeatDelay();
    bool stillHeld(const Key& key);
    bool releasedAndPressedAtOnce(const Key& key) const;

    KeyRepeatDelayReader keyRepeatDelayReader_;
    std::chrono::milliseconds keyRepeatDelay_{};
    bool repeatsMarkedFaithfully_ = false;
    // Each key down with the stamp of its latest press or repeat.
    std::map<int, std::optional<DisplayStamp>> keysDown_;
    // Each key's latest release, until its next down.
    std::map<int, std::optional<DisplayStamp>> keysReleased_;
    bool mouseDown_ = false;
    std::set<int> touchPoints_;
};
