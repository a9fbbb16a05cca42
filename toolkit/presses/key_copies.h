#pragma once

#include <QKeyEvent>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

// Qt's accessibility bridge, while any assistive technology listens (a screen
// reader, a magnifier, anything registered for focus events), takes each key
// event that the display server delivers before any window sees it, asks the
// listeners whether they want it, and posts a copy to the window unless one
// did. The copy has lost the display server's stamp and keyboard, and comes
// after any input that followed its original at once. KeyCopies remembers the
// originals held back, gives each copy back what it lost, and lets later
// input wait for none of them.
class KeyCopies {
  public:
    using Clock = std::chrono::steady_clock;
    // Tests hand in a clock of their own.
    explicit KeyCopies(std::function<Clock::time_point()> now = Clock::now);

    // A key event that the display server delivered to the window and that a
    // filter of the application took before the window saw it.
    void heldBack(QObject* window, const QKeyEvent& original);

    // What to deliver in place of a copy: the original, made anew so that it
    // is sent rather than spontaneous; nothing where the original was
    // delivered already. Not `known` for any other event.
    struct Restored {
        bool known = false;
        std::unique_ptr<QKeyEvent> event;
    };
    Restored restored(const QKeyEvent& copy);

    // Before other input: the originals still waiting for the listeners'
    // answer, each handed to `deliver` with its window, in order.
    void deliverWaiting(const std::function<void(QObject* window, QKeyEvent* event)>& deliver);

    // The bridge waits this long for the listeners' answer, and then posts
    // the copy without one; an original that waited longer was taken.
    static constexpr std::chrono::milliseconds AnswerTime{100};
    // A copy comes this soon after its original at the latest, on a busy
    // machine too; an original that waited longer was taken.
    static constexpr std::chrono::seconds LongestWait{1};

  private:
    struct Original {
        Clock::time_point heldAt;
        QPointer<QObject> window;
        // As the bridge copies it.
        std::unique_ptr<QKeyEvent> copy;
        // As it came; none once delivered.
        std::unique_ptr<QKeyEvent> event;
    };

    std::function<Clock::time_point()> now_;
    // In the order held back, which is the order the bridge posts the copies in.
    std::deque<Original> waiting_;
};
