#include "toolkit/presses/physical_presses.h"

PhysicalPresses::PhysicalPresses(Repeats repeats)
    : repeats_(repeats)
{
}

// No hand releases and presses a key within one millisecond, so a release and
// press pair with one stamp is a repeat however late the server's timer made
// it, on any platform; on X nothing else is.
bool PhysicalPresses::keyDown(const Key& key)
{
    const bool repeated =
        releasedAndPressedAtOnce(key) ||
        (repeats_ == Repeats::Marked &&
         (keysDown_.contains(key.id) ? stillHeld(key) : key.markedRepeat));
    keysDown_[key.id] = key.stamp;
    keysReleased_.erase(key.id);
    return !repeated;
}

bool PhysicalPresses::stillHeld(const Key& key) const
{
    const std::optional<DisplayStamp> last = keysDown_.at(key.id);
    // Without stamps there is no telling how long ago it went down.
    if (key.markedRepeat || !key.stamp || !last)
        return true;
    return *key.stamp - *last <= DefaultKeyRepeatDelay + RepeatLateness;
}

bool PhysicalPresses::releasedAndPressedAtOnce(const Key& key) const
{
    const auto released = keysReleased_.find(key.id);
    return released != keysReleased_.end() && key.stamp && released->second == key.stamp;
}

void PhysicalPresses::keyUp(const Key& key)
{
    keysReleased_[key.id] = key.stamp;
    // Its press follows, marked as well, and the key stays down.
    if (!key.markedRepeat)
        keysDown_.erase(key.id);
}

bool PhysicalPresses::keyIsDown(int id) const
{
    return keysDown_.contains(id);
}

void PhysicalPresses::focusLost()
{
    keysDown_.clear();
    keysReleased_.clear();
}

void PhysicalPresses::mouseDown()
{
    mouseDown_ = true;
}

void PhysicalPresses::mouseUp()
{
    mouseDown_ = false;
}

bool PhysicalPresses::mouseIsDown() const
{
    return mouseDown_;
}

bool PhysicalPresses::touchDown(int point)
{
    return touchPoints_.insert(point).second;
}

void PhysicalPresses::touchUp(int point)
{
    touchPoints_.erase(point);
}

void PhysicalPresses::touchCancelled()
{
    touchPoints_.clear();
}

bool PhysicalPresses::held() const
{
    return mouseDown_ || !keysDown_.empty() || !touchPoints_.empty();
}
