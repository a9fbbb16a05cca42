// Generated sequences of physical downs and ups on the lone button and its
// window, however the display server repeats, reroutes or loses them, against
// a plain model: each physical down on the button is one click at its own
// stamp. ctest fixes the seed; RapidCheck prints what fails, shrunk.
#include "lone_button_fixture.h"

#include <rapidcheck/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <vector>

namespace {

enum class Source { Mouse, Finger1, Finger2, Finger3, Space, Return, KeypadEnter, Select };
// How the display server repeats a held key: presses and releases marked as
// repeats (Qt on Wayland), presses only (X with detectable auto-repeat),
// release and press pairs with one stamp (plain X), such pairs with other
// input between them.
enum class Repeats { Marked, PressesOnly, Pairs, PairsApart };
enum class Act { Down, Up, Shift, FocusAway, FocusBack };

std::ostream& operator<<(std::ostream& out, Source source)
{
    constexpr const char* names[] = {"Mouse", "Finger1", "Finger2",     "Finger3",
                                     "Space", "Return",  "KeypadEnter", "Select"};
    return out << names[static_cast<int>(source)];
}

std::ostream& operator<<(std::ostream& out, Repeats repeats)
{
    constexpr const char* names[] = {"Marked", "PressesOnly", "Pairs", "PairsApart"};
    return out << names[static_cast<int>(repeats)];
}

std::ostream& operator<<(std::ostream& out, Act act)
{
    constexpr const char* names[] = {"Down", "Up", "Shift", "FocusAway", "FocusBack"};
    return out << names[static_cast<int>(act)];
}

struct Action {
    Act act;
    Source source;
    // After the action before.
    std::int64_t afterMs;
    // How late the program gets to its input.
    std::int64_t lateMs;
    // Downs of the mouse and fingers: on the button, or on the window outside
    // both buttons.
    bool onButton;
    // Finger downs: Qt makes mouse events of the first finger too.
    bool asMouseToo;
    // Key downs: how the key repeats, at what interval, and how late the
    // server's timer fires for each repeat.
    Repeats repeats;
    std::int64_t intervalMs;
    std::int64_t timerLateMs;
    // Key ups: taken by another client's grab, never to arrive.
    bool lost;

    friend std::ostream& operator<<(std::ostream& out, const Action& a)
    {
        return out << "{act " << a.act << ", source " << a.source << ", after " << a.afterMs
                   << ", late " << a.lateMs << ", on button " << a.onButton << ", as mouse too "
                   << a.asMouseToo << ", repeats " << a.repeats << ", interval " << a.intervalMs
                   << ", timer late " << a.timerLateMs << ", lost " << a.lost << "}";
    }
};

rc::Gen<Action> anAction()
{
    using rc::gen::inRange;
    return rc::gen::build<Action>(
        rc::gen::set(&Action::act, rc::gen::weightedElement<Act>({{10, Act::Down},
                                                                  {10, Act::Up},
                                                                  {1, Act::Shift},
                                                                  {1, Act::FocusAway},
                                                                  {1, Act::FocusBack}})),
        rc::gen::set(&Action::source,
                     rc::gen::element(Source::Mouse, Source::Finger1, Source::Finger2,
                                      Source::Finger3, Source::Space, Source::Return,
                                      Source::KeypadEnter, Source::Select)),
        rc::gen::set(&Action::afterMs,
                     rc::gen::weightedOneOf<std::int64_t>({{6, inRange<std::int64_t>(0, 150)},
                                                           {1, inRange<std::int64_t>(0, 2500)}})),
        rc::gen::set(&Action::lateMs,
                     rc::gen::weightedOneOf<std::int64_t>({{3, rc::gen::just<std::int64_t>(0)},
                                                           {1, inRange<std::int64_t>(0, 400)}})),
        rc::gen::set(&Action::onButton, rc::gen::weightedElement<bool>({{3, true}, {1, false}})),
        rc::gen::set(&Action::asMouseToo), //
        rc::gen::set(&Action::repeats, rc::gen::element(Repeats::Marked, Repeats::PressesOnly,
                                                        Repeats::Pairs, Repeats::PairsApart)),
        rc::gen::set(&Action::intervalMs, inRange<std::int64_t>(25, 121)),
        rc::gen::set(&Action::timerLateMs, inRange<std::int64_t>(0, 91)),
        rc::gen::set(&Action::lost, rc::gen::weightedElement<bool>({{4, false}, {1, true}})));
}

bool isKey(Source source)
{
    return source >= Source::Space;
}

Input inputOf(Source key)
{
    return static_cast<Input>(static_cast<int>(key) - static_cast<int>(Source::Space) + 1);
}

int fingerOf(Source source)
{
    return static_cast<int>(source) - static_cast<int>(Source::Finger1) + 1;
}

// The physical world, the display server that reports it to the program, and
// the model of the clicks the button must make.
class PressSequence : public LoneButtonTest {
  protected:
    void run(const std::vector<Action>& actions)
    {
        for (const Action& action : actions) {
            repeatUntil(now + action.afterMs, action.lateMs);
            now += action.afterMs;
            perform(action);
            RC_ASSERT(pressTimes == expected);
        }
        // Drawn down while a press that it knows of holds it.
        const bool held =
            !believedDown.empty() || mouseDown.value_or(false) ||
            std::ranges::any_of(fingersDown, [](const auto& finger) { return finger.second; });
        RC_ASSERT(button->isDown() == held);
    }

  private:
    struct HeldKey {
        Repeats repeats;
        std::int64_t intervalMs;
        std::int64_t timerLateMs;
        std::int64_t nextRepeatAt;
        bool shifted = false;
        bool repeating = true;
    };

    // One event that the display server reports.
    struct Report {
        std::int64_t stamp;
        Source key;
        QEvent::Type type;
        bool marked;
    };

    void perform(const Action& a)
    {
        switch (a.act) {
        case Act::Down:
            if (isKey(a.source))
                keyDown(a);
            else if (a.source == Source::Mouse)
                mouse(true, a);
            else
                finger(true, a);
            break;
        case Act::Up:
            if (isKey(a.source))
                keyUp(a);
            else if (a.source == Source::Mouse)
                mouse(false, a);
            else
                finger(false, a);
            break;
        case Act::Shift:
            for (auto& [key, held] : keysDown)
                held.shifted = !held.shifted;
            break;
        case Act::FocusAway:
        case Act::FocusBack:
            changeFocus(a.act == Act::FocusBack);
            break;
        }
    }

    void keyDown(const Action& a)
    {
        if (keysDown.contains(a.source))
            return;
        // No key goes down in the millisecond it came up. One whose release
        // the button missed may be taken for held until its repeats would
        // have come, and no longer.
        if (const auto up = lastUp.find(a.source); up != lastUp.end())
            now = std::max(now, up->second + 1);
        if (const auto seen = believedDown.find(a.source); seen != believedDown.end())
            now = std::max(now, seen->second + MostASwallowedPressMs + 1);
        keysDown[a.source] = {a.repeats, a.intervalMs, a.timerLateMs,
                              now + repeatDelayMs() + a.timerLateMs};
        if (focusOnButton)
            expectPress();
        deliver({now, a.source, QEvent::KeyPress, false}, a.lateMs);
    }

    void keyUp(const Action& a)
    {
        if (!keysDown.contains(a.source))
            return;
        if (!a.lost)
            deliver({now, a.source, QEvent::KeyRelease, false}, a.lateMs);
        keysDown.erase(a.source);
        lastUp[a.source] = now;
    }

    // Each held key's repeats, up to the moment.
    void repeatUntil(std::int64_t until, std::int64_t lateMs)
    {
        std::vector<Report> reports;
        std::vector<std::size_t> apart;
        for (auto& [key, held] : keysDown) {
            for (; held.repeating && held.nextRepeatAt <= until;
                 held.nextRepeatAt += held.intervalMs + held.timerLateMs) {
                const std::int64_t at = held.nextRepeatAt;
                const bool marked = held.repeats == Repeats::Marked;
                if (held.repeats != Repeats::PressesOnly)
                    reports.push_back({at, key, QEvent::KeyRelease, marked});
                reports.push_back({at, key, QEvent::KeyPress, marked});
            }
        }
        std::ranges::stable_sort(reports, {}, &Report::stamp);
        // The press of a pair delivered apart comes after the program has
        // handled what else was waiting, and after the next report of
        // another key: the reports of one key keep their order.
        for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
            if (reports[i].type == QEvent::KeyPress &&
                keysDown.at(reports[i].key).repeats == Repeats::PairsApart &&
                reports[i + 1].key != reports[i].key) {
                std::swap(reports[i], reports[i + 1]);
                ++i;
            }
        }
        for (const Report& report : reports) {
            if (report.type == QEvent::KeyPress &&
                keysDown.at(report.key).repeats == Repeats::PairsApart)
                QCoreApplication::processEvents();
            deliver(report, lateMs);
        }
    }

    // Stamped when it happened, handled when the program gets to it: never
    // before an earlier report.
    void deliver(const Report& report, std::int64_t late)
    {
        const HeldKey* held = keysDown.contains(report.key) ? &keysDown.at(report.key) : nullptr;
        const Input input = inputOf(report.key);
        const Qt::Key key =
            held && held->shifted && input == Input::Space ? Qt::Key_nobreakspace : keyOf(input);
        handledAt = std::max(handledAt, report.stamp + late);
        const std::int64_t at = now;
        now = report.stamp;
        lateMs = handledAt - report.stamp;
        sendKey(report.type, key, report.marked, scanCodeOf(input));
        now = at;
        lateMs = 0;
        if (!focusOnButton || (report.type == QEvent::KeyRelease && report.marked))
            return;
        if (report.type == QEvent::KeyPress)
            believedDown[report.key] = report.stamp;
        else
            believedDown.erase(report.key);
    }

    void changeFocus(bool toButton)
    {
        if (focusOnButton == toButton)
            return;
        focusOnButton = toButton;
        if (toButton) {
            button->setFocus(Qt::BacktabFocusReason);
        } else {
            elsewhere.setFocus(Qt::TabFocusReason);
            believedDown.clear();
        }
        // A known limit: a key held while the focus leaves and comes back
        // makes an event of its first repeat where repeats are presses only.
        // On X only the last key pressed repeats, and Tab is a key.
        for (auto& [key, held] : keysDown)
            if (held.repeats == Repeats::PressesOnly)
                held.repeating = false;
    }

    void mouse(bool down, const Action& a)
    {
        if (mouseDown.has_value() == down)
            return;
        const bool onButton = down ? a.onButton : *mouseDown;
        QWidget* target = onButton ? static_cast<QWidget*>(button) : &window;
        const QPoint at = onButton ? target->rect().center() : blankSpot();
        if (down && onButton)
            expectPress();
        lateMs = a.lateMs;
        QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                          target->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(stamp());
        QApplication::sendEvent(target, &event);
        lateMs = 0;
        if (down)
            mouseDown = onButton;
        else
            mouseDown.reset();
    }

    void finger(bool down, const Action& a)
    {
        if (fingersDown.contains(a.source) == down)
            return;
        lateMs = a.lateMs;
        if (down) {
            alsoAsMouse = a.asMouseToo;
            if (a.onButton)
                expectPress();
            touchDown(fingerOf(a.source), a.onButton);
            fingersDown[a.source] = a.onButton;
        } else {
            touchUp(fingerOf(a.source));
            fingersDown.erase(a.source);
        }
        lateMs = 0;
    }

    // A press that the button may take for a held key's repeat.
    const std::int64_t MostASwallowedPressMs = repeatDelayMs() + 100;
    std::map<Source, HeldKey> keysDown;
    std::map<Source, std::int64_t> lastUp;
    // The keys that the button saw go down last, with the stamp of their
    // latest press or repeat that it saw.
    std::map<Source, std::int64_t> believedDown;
    bool focusOnButton = true;
    // Down, and whether on the button.
    std::optional<bool> mouseDown;
    std::map<Source, bool> fingersDown;
    std::int64_t handledAt = 0;
};

RC_GTEST_FIXTURE_PROP(PressSequence, EachPhysicalDownOnTheButtonIsOneClick, ())
{
    run(*rc::gen::container<std::vector<Action>>(anAction()));
}

} // namespace
