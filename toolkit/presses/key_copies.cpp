#include "toolkit/presses/key_copies.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// As the bridge copies it: from what the event's accessors say.
std::unique_ptr<QKeyEvent> bridgeCopyOf(const QKeyEvent& event)
{
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(),
                                       event.nativeScanCode(), event.nativeVirtualKey(),
                                       event.nativeModifiers(), event.text(), event.isAutoRepeat(),
                                       event.count());
}

// The event as it came, made anew: an event made in the program is not
// spontaneous, and the bridge lets it pass.
std::unique_ptr<QKeyEvent> sentCopyOf(const QKeyEvent& event)
{
    // modifiers() adds the modifier that a modifier key's own press makes.
    auto sent = std::make_unique<QKeyEvent>(
        event.type(), event.key(), event.QInputEvent::modifiers(), event.nativeScanCode(),
        event.nativeVirtualKey(), event.nativeModifiers(), event.text(), event.isAutoRepeat(),
        event.count(), event.device());
    sent->setTimestamp(event.timestamp());
    return sent;
}

bool same(const QKeyEvent& a, const QKeyEvent& b)
{
    return a.type() == b.type() && a.key() == b.key() && a.modifiers() == b.modifiers() &&
           a.nativeScanCode() == b.nativeScanCode() &&
           a.nativeVirtualKey() == b.nativeVirtualKey() &&
           a.nativeModifiers() == b.nativeModifiers() && a.text() == b.text() &&
           a.isAutoRepeat() == b.isAutoRepeat() && a.count() == b.count();
}

} // namespace

KeyCopies::KeyCopies(std::function<Clock::time_point()> now)
    : now_(std::move(now))
{
}

void KeyCopies::heldBack(QObject* window, const QKeyEvent& original)
{
    waiting_.push_back({now_(), window, bridgeCopyOf(original), sentCopyOf(original)});
}

// The copies come in the order of their originals, less those a listener
// took: the first original that the copy matches is its own, and those before
// it were taken. One that waited too long was taken too, and must not lend
// its stamp to a later press of the same key.
KeyCopies::Restored KeyCopies::restored(const QKeyEvent& copy)
{
    if (copy.spontaneous() || copy.timestamp() != 0)
        return {};
    const Clock::time_point now = now_();
    while (!waiting_.empty() && now - waiting_.front().heldAt > LongestWait)
        waiting_.pop_front();
    const auto original = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&copy](const Original& o) { return same(*o.copy, copy); });
    if (original == waiting_.end())
        return {};
    Restored restored{true, std::move(original->event)};
    waiting_.erase(waiting_.begin(), std::next(original));
    return restored;
}

// Taken out first: delivering may bring new originals and copies.
void KeyCopies::deliverWaiting(const std::function<void(QObject*, QKeyEvent*)>& deliver)
{
    const Clock::time_point now = now_();
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> due;
    for (Original& original : waiting_) {
        if (original.event && now - original.heldAt <= AnswerTime)
            due.emplace_back(original.window, std::move(original.event));
    }
    for (const auto& [window, event] : due) {
        if (window)
            deliver(window, event.get());
    }
}
