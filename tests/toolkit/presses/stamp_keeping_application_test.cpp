// A lone button that clicks on each press, in a window of its own, on the
// application that keeps the key events' stamps, while a stand-in for Qt's
// accessibility bridge holds each key event back as the real one does when
// a screen reader or any other assistive technology listens. Generated
// sequences of presses, holds, clicks and answers against a plain model:
// each physical press is one click, at its stamp, in the order made.
#include "toolkit/presses/press_button.h"
#include "toolkit/presses/stamp_keeping_application.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QPointer>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace {

using std::chrono::milliseconds;

// What Qt's bridge does while someone listens: it takes each key event that
// the display server delivers, asks the listeners, and posts a copy without
// the stamp once they have answered, unless one took the key. Without an
// answer in time it posts the copies of all the keys it holds.
class Bridge : public QObject {
  public:
    explicit Bridge(const std::int64_t& now)
        : now_(now)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        questions_.push_back({now_, target,
                              std::make_unique<QKeyEvent>(
                                  key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                  key->isAutoRepeat(), key->count())});
        return true;
    }

    // The listeners answer the oldest question; they take the keys of their
    // own commands.
    void answer()
    {
        if (questions_.empty())
            return;
        Question question = std::move(questions_.front());
        questions_.pop_front();
        if (question.copy->key() != Qt::Key_Insert)
            post(question);
        QCoreApplication::processEvents();
    }

    // Until `at`: the bridge gives up on a question after 100 ms.
    void waitUntil(std::int64_t at)
    {
        if (questions_.empty() || at - questions_.front().askedAt <= 100)
            return;
        for (Question& question : questions_)
            post(question);
        questions_.clear();
        QCoreApplication::processEvents();
    }

  private:
    struct Question {
        std::int64_t askedAt;
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> copy;
    };

    static void post(Question& question)
    {
        if (question.target)
            QCoreApplication::postEvent(question.target, question.copy.release());
    }

    const std::int64_t& now_;
    std::deque<Question> questions_;
};

enum class Source { Mouse, Space, Return, Insert };
enum class Act { Down, Up, Repeat, Answer };

std::ostream& operator<<(std::ostream& out, Source source)
{
    constexpr const char* names[] = {"Mouse", "Space", "Return", "Insert"};
    return out << names[static_cast<int>(source)];
}

std::ostream& operator<<(std::ostream& out, Act act)
{
    constexpr const char* names[] = {"Down", "Up", "Repeat", "Answer"};
    return out << names[static_cast<int>(act)];
}

struct Action {
    Act act;
    Source source;
    std::int64_t afterMs;

    friend std::ostream& operator<<(std::ostream& out, const Action& a)
    {
        return out << "{" << a.act << " " << a.source << " after " << a.afterMs << "}";
    }
};

rc::Gen<Action> anAction()
{
    return rc::gen::build<Action>(
        rc::gen::set(&Action::act,
                     rc::gen::weightedElement<Act>(
                         {{4, Act::Down}, {4, Act::Up}, {3, Act::Repeat}, {6, Act::Answer}})),
        rc::gen::set(&Action::source, rc::gen::element(Source::Mouse, Source::Space, Source::Return,
                                                       Source::Insert)),
        rc::gen::set(&Action::afterMs, rc::gen::weightedOneOf<std::int64_t>(
                                           {{3, rc::gen::just<std::int64_t>(0)},
                                            {4, rc::gen::inRange<std::int64_t>(1, 60)},
                                            {1, rc::gen::inRange<std::int64_t>(60, 1500)}})));
}

class HeldBackKeys : public ::testing::Test {
  protected:
    HeldBackKeys()
    {
        QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
        button.setOnClick(
            [this] { clicks.push_back(button.pressTime().time_since_epoch().count()); });
        button.resize(160, 60);
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&button));
        button.setFocus();
    }

    void run(const std::vector<Action>& actions)
    {
        for (const Action& action : actions) {
            bridge.waitUntil(now + action.afterMs);
            now += action.afterMs;
            perform(action);
            QCoreApplication::processEvents();
            RC_ASSERT(clicks.size() <= expected.size());
            RC_ASSERT(std::equal(clicks.begin(), clicks.end(), expected.begin()));
        }
        bridge.waitUntil(now + 1000);
        RC_ASSERT(clicks == expected);
    }

  private:
    void perform(const Action& a)
    {
        switch (a.act) {
        case Act::Down:
            // No key goes down in the millisecond it came up: a release and
            // press with one stamp are a held key's repeat on X.
            if (lastUp[a.source] == now)
                ++now;
            if (down.insert(a.source).second) {
                if (a.source != Source::Insert)
                    expected.push_back(now);
                send(a.source, true);
            }
            break;
        case Act::Up:
            if (down.erase(a.source)) {
                send(a.source, false);
                lastUp[a.source] = now;
            }
            break;
        case Act::Repeat:
            // As Qt repeats a held key where the server does not: a marked
            // release and press.
            if (a.source != Source::Mouse && down.contains(a.source)) {
                key(a.source, QEvent::KeyRelease, true);
                key(a.source, QEvent::KeyPress, true);
            }
            break;
        case Act::Answer:
            bridge.answer();
            break;
        }
    }

    void send(Source source, bool isDown)
    {
        if (source != Source::Mouse) {
            key(source, isDown ? QEvent::KeyPress : QEvent::KeyRelease, false);
            return;
        }
        const QPointF at(80, 30);
        QWindowSystemInterface::handleMouseEvent(
            button.windowHandle(), static_cast<ulong>(now), at, button.mapToGlobal(at),
            isDown ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
            isDown ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
    }

    void key(Source source, QEvent::Type type, bool repeat)
    {
        // Qt's keys and the X keycodes that make them.
        const std::map<Source, std::pair<int, quint32>> keys{
            {Source::Space, {Qt::Key_Space, 65}},
            {Source::Return, {Qt::Key_Return, 36}},
            {Source::Insert, {Qt::Key_Insert, 118}}};
        const auto [qtKey, scanCode] = keys.at(source);
        const QString text = source == Source::Space ? " " : source == Source::Return ? "\r" : "";
        QWindowSystemInterface::handleExtendedKeyEvent(
            button.windowHandle(), static_cast<ulong>(now), type, qtKey, Qt::NoModifier, scanCode,
            0, 0, text, repeat);
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    // The display server's stamps and the clocks, in milliseconds.
    std::int64_t now = 1'000'000;
    StampKeepingApplication application{
        argc, argv, [this] { return KeyCopies::Clock::time_point(milliseconds(now)); }};
    InputClock clock{[this] {
        return ClockReading{MonotonicClock::time_point(milliseconds(now)),
                             BootClock::time_point(milliseconds(now))};
    }};
    Bridge bridge{now};
    PressButton button{"Ereignis", clock, nullptr};
    std::set<Source> down;
    std::map<Source, std::int64_t> lastUp;
    std::vector<std::int64_t> expected;
    std::vector<std::int64_t> clicks;
};

RC_GTEST_FIXTURE_PROP(HeldBackKeys, EachPressIsOneClickAtItsStampInOrder, ())
{
    run(*rc::gen::container<std::vector<Action>>(anAction()));
}

} // namespace
