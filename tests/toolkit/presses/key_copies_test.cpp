#include "toolkit/presses/key_copies.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The originals that Qt's accessibility bridge held back, and the copies it
// posts, under a clock the test moves.
class KeyCopiesTest : public ::testing::Test {
  protected:
    // A key event from the display server; Space unless told.
    std::unique_ptr<QKeyEvent> original(QEvent::Type type, quint64 stamp,
                                        int key = Qt::Key_Space) const
    {
        auto event =
            std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, key == Qt::Key_Space ? 65 : 118,
                                        0, 0, key == Qt::Key_Space ? " " : "", false, 1, &keyboard);
        event->setTimestamp(stamp);
        return event;
    }
    // The copy that the bridge posts of it.
    static QKeyEvent copyOf(const QKeyEvent& event)
    {
        return QKeyEvent(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                         event.nativeVirtualKey(), event.nativeModifiers(), event.text(),
                         event.isAutoRepeat(), event.count());
    }
    void holdBack(const QKeyEvent& event) { copies.heldBack(&window, event); }
    // The stamp that the copy is delivered with; 0 where it is not restored.
    quint64 stampOfCopy(const QKeyEvent& event)
    {
        const KeyCopies::Restored restored = copies.restored(copyOf(event));
        EXPECT_TRUE(!restored.known || restored.event);
        return restored.event ? restored.event->timestamp() : 0;
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QGuiApplication application{argc, argv};
    const QInputDevice keyboard{"keyboard of the display server", 7,
                                QInputDevice::DeviceType::Keyboard};
    QObject window;
    KeyCopies::Clock::time_point now{1h};
    KeyCopies copies{[this] { return now; }};
};

TEST_F(KeyCopiesTest, EachCopyGetsItsOriginalsStampAndKeyboard)
{
    const auto press = original(QEvent::KeyPress, 5000);
    const auto release = original(QEvent::KeyRelease, 5080);
    holdBack(*press);
    holdBack(*release);
    now += 30ms;
    const KeyCopies::Restored restored = copies.restored(copyOf(*press));
    ASSERT_TRUE(restored.event);
    EXPECT_EQ(restored.event->timestamp(), 5000u);
    EXPECT_EQ(restored.event->device(), &keyboard);
    EXPECT_EQ(restored.event->type(), QEvent::KeyPress);
    EXPECT_FALSE(restored.event->spontaneous());
    EXPECT_EQ(stampOfCopy(*release), 5080u);
}

// Copies lack the stamp; anything that has one, or that was never held back,
// is delivered as it is.
TEST_F(KeyCopiesTest, LeavesOtherEventsAlone)
{
    const auto press = original(QEvent::KeyPress, 5000);
    EXPECT_FALSE(copies.restored(*press).known) << "an event with its stamp";
    EXPECT_FALSE(copies.restored(copyOf(*press)).known) << "a key event made by the program";
    holdBack(*press);
    EXPECT_FALSE(copies.restored(copyOf(*original(QEvent::KeyRelease, 5000))).known);
    EXPECT_EQ(stampOfCopy(*press), 5000u);
    EXPECT_FALSE(copies.restored(copyOf(*press)).known) << "a second copy";
}

// A listener takes the keys of its own commands: no copy comes for them, and
// they must not lend their stamps to the copies of later keys.
TEST_F(KeyCopiesTest, KeysTakenByAListenerLendNoStamp)
{
    const struct {
        const char* what;
        std::chrono::milliseconds before;
        int key;
    } cases[] = {
        {"another key, just before", 10ms, Qt::Key_Insert},
        {"the same key, long before", KeyCopies::LongestWait + 1ms, Qt::Key_Space},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holdBack(*original(QEvent::KeyPress, 1000, c.key));
        now += c.before;
        const auto press = original(QEvent::KeyPress, 9000);
        holdBack(*press);
        EXPECT_EQ(stampOfCopy(*press), 9000u);
        EXPECT_FALSE(copies.restored(copyOf(*original(QEvent::KeyPress, 1000, c.key))).known);
    }
}

// Keys still waiting for the listeners' answer go before the input that
// follows them, in order; their copies then deliver nothing.
TEST_F(KeyCopiesTest, KeysWaitingForAnAnswerAreDeliveredFirst)
{
    const auto answered = original(QEvent::KeyPress, 1000);
    const auto press = original(QEvent::KeyPress, 2090);
    const auto release = original(QEvent::KeyRelease, 2100);
    holdBack(*answered);
    EXPECT_EQ(stampOfCopy(*answered), 1000u);
    holdBack(*original(QEvent::KeyPress, 2000, Qt::Key_Insert));
    now += KeyCopies::AnswerTime + 1ms;
    holdBack(*press);
    holdBack(*release);
    now += KeyCopies::AnswerTime;

    std::vector<quint64> delivered;
    copies.deliverWaiting([&](QObject* to, QKeyEvent* event) {
        EXPECT_EQ(to, &window);
        delivered.push_back(event->timestamp());
    });
    EXPECT_EQ(delivered, (std::vector<quint64>{2090, 2100}));
    copies.deliverWaiting([](QObject*, QKeyEvent*) { ADD_FAILURE() << "delivered twice"; });
    for (const QKeyEvent* event : {press.get(), release.get()}) {
        const KeyCopies::Restored restored = copies.restored(copyOf(*event));
        EXPECT_TRUE(restored.known);
        EXPECT_FALSE(restored.event);
    }
}

} // namespace
