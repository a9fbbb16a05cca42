#include "toolkit/presses/physical_presses.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto OnX = PhysicalPresses::Repeats::InPairs;
constexpr auto WhereQtRepeats = PhysicalPresses::Repeats::Marked;
// The X keycodes of Space and Return.
constexpr int Space = 65;
constexpr int Return = 36;

enum Op { Down, Up, FocusLost };

struct Step {
    Op op;
    int key;
    std::optional<std::uint32_t> atMs;
    bool marked = false;
    // For a down: whether it is a new press.
    bool isNew = false;
};

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
    PhysicalPresses::Repeats platform = OnX;

    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class KeyPresses : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyPresses, NewPressesAndRepeats)
{
    PhysicalPresses presses(GetParam().platform);
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        std::optional<DisplayStamp> stamp;
        if (step.atMs)
            stamp = DisplayStamp(*step.atMs);
        const PhysicalPresses::Key key{step.key, stamp, step.marked};
        switch (step.op) {
        case Down:
            EXPECT_EQ(presses.keyDown(key), step.isNew);
            EXPECT_TRUE(presses.keyIsDown(step.key));
            break;
        case Up: {
            // A repeat's release is followed by its press: a key down stays so.
            const bool wasDown = presses.keyIsDown(step.key);
            presses.keyUp(key);
            EXPECT_EQ(presses.keyIsDown(step.key), step.marked && wasDown);
            break;
        }
        case FocusLost:
            presses.focusLost();
            break;
        }
    }
}

constexpr bool New = true;
constexpr bool Marked = true;
constexpr std::uint32_t BeforeTheWrap = 0xffff'ff00;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPresses,
    testing::Values(KeyCase{"PressReleasePress",
                            {{Down, Space, 1000, false, New},
                             {Up, Space, 1100},
                             {Down, Space, 1150, false, New}}},
                    // Unmarked presses alone, as X sends them to a client that asks
                    // for them: the first repeat after the delay, then faster, stamped
                    // late when the server is busy, as late as it may be.
                    KeyCase{"RepeatsAsPressesOnly",
                            {{Down, Space, 1000, false, New},
                             {Down, Space, 1760},
                             {Down, Space, 1800},
                             {Up, Space, 1810},
                             {Down, Space, 1860, false, New}},
                            WhereQtRepeats},
                    // Space held past the repeat delay, released while another client
                    // grabs the keyboard: the release never comes. Where repeats are
                    // unmarked presses alone, a press is told by the time since the
                    // last repeat.
                    KeyCase{"ReleaseTakenByAGrab",
                            {{Down, Space, 1000, false, New},
                             {Down, Space, 1660},
                             {Down, Space, 1700},
                             {Down, Space, 2461, false, New},
                             {Down, Space, 3121},
                             {Down, Space, 3160}},
                            WhereQtRepeats},
                    // On X a release taken by a grab or another window swallows no
                    // press, however soon after the last one it comes: X repeats in
                    // pairs with one stamp.
                    KeyCase{"ReleaseTakenByAGrabOnX",
                            {{Down, Space, 1000, false, New},
                             {Down, Space, 1150, false, New},
                             {Up, Space, 1700, Marked},
                             {Down, Space, 1700, Marked},
                             {Down, Space, 1800, Marked, New},
                             {Down, Space, 1850, false, New}}},
                    KeyCase{"RepeatsAsPairsWithOneStamp",
                            {{Down, Return, 1000, false, New},
                             {Up, Return, 1500},
                             {Down, Return, 1500},
                             {Up, Return, 1540},
                             {Down, Return, 1540},
                             {Up, Return, 1600},
                             {Down, Return, 1601, false, New}}},
                    KeyCase{"OnePairsStampIsNotAnothersKey",
                            {{Down, Return, 1000, false, New},
                             {Up, Return, 1500},
                             {Down, Space, 1500, false, New}}},
                    KeyCase{"RepeatsMarked",
                            {{Down, Space, 1000, false, New},
                             {Up, Space, 1500, Marked},
                             {Down, Space, 1500, Marked},
                             {Down, Space, 1540, Marked},
                             {Up, Space, 1600},
                             {Down, Space, 1650, false, New}},
                            WhereQtRepeats},
                    // The server's repeat timer fired late, the machine being busy: a
                    // release and press with one stamp are a repeat however late.
                    KeyCase{"RepeatOfABusyServer",
                            {{Down, Space, 1000, false, New},
                             {Up, Space, 1900, Marked},
                             {Down, Space, 1900, Marked},
                             {Up, Space, 1940},
                             {Down, Space, 1940},
                             {Up, Space, 2000},
                             {Down, Space, 2100, false, New}}},
                    // Qt on X marks release and press pairs with one stamp as repeats,
                    // and the next press of the key too when its release never came.
                    KeyCase{"MarkedPressAfterAReleaseTakenByAGrab",
                            {{Down, Space, 1000, false, New},
                             {Up, Space, 1500, Marked},
                             {Down, Space, 1500, Marked},
                             {Up, Space, 1540, Marked},
                             {Down, Space, 1540, Marked},
                             {Down, Space, 1560, Marked, New},
                             {Up, Space, 1600},
                             {Down, Space, 1650, false, New}}},
                    // Qt on Wayland marks only repeats, after a delay of the user's
                    // choice; presses without a mark repeat within the X server's default.
                    KeyCase{"WhereQtRepeatsMarkedRepeatsAreTakenAtTheirWord",
                            {{Down, Space, 1000, false, New},
                             {Up, Space, 2000, Marked},
                             {Down, Space, 2000, Marked},
                             {Down, Space, 2700},
                             {Down, Space, 3461, false, New}},
                            WhereQtRepeats},
                    // The focus comes back while the key is held.
                    KeyCase{"MarkedRepeatOfAKeyNotSeenDown",
                            {{Up, Space, 1000, Marked}, {Down, Space, 1000, Marked}}},
                    KeyCase{"MarkedRepeatOfAKeyNotSeenDownWhereQtRepeats",
                            {{Down, Space, 1000, Marked}},
                            WhereQtRepeats},
                    KeyCase{"OverlappingKeys",
                            {{Down, Space, 1000, false, New},
                             {Down, Return, 1010, false, New},
                             {Up, Space, 1510},
                             {Down, Space, 1510},
                             {Up, Return, 1520},
                             {Down, Return, 1530, false, New}}},
                    KeyCase{"AcrossTheWrapOfTheStamps",
                            {{Down, Space, BeforeTheWrap, false, New},
                             {Down, Space, BeforeTheWrap + 500},
                             {Down, Space, BeforeTheWrap + 1261, false, New}},
                            WhereQtRepeats},
                    KeyCase{"WithoutStampsAKeyDownRepeats",
                            {{Down, Space, std::nullopt, false, New},
                             {Down, Space, std::nullopt},
                             {Up, Space, std::nullopt},
                             {Down, Space, std::nullopt, false, New}},
                            WhereQtRepeats},
                    KeyCase{"FocusLostForgetsTheKeys",
                            {{Down, Space, 1000, false, New},
                             {FocusLost, 0, std::nullopt},
                             {Down, Space, 1100, false, New}}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Drawn down while any press holds it; each touch point presses once.
TEST(PhysicalPresses, MouseAndTouchPoints)
{
    PhysicalPresses presses(OnX);
    EXPECT_FALSE(presses.held());
    presses.mouseDown();
    EXPECT_TRUE(presses.mouseIsDown());
    EXPECT_TRUE(presses.touchDown(1));
    EXPECT_TRUE(presses.touchDown(2));
    EXPECT_FALSE(presses.touchDown(1)) << "a touch point reported down twice";
    presses.mouseUp();
    presses.touchUp(1);
    EXPECT_TRUE(presses.held());
    EXPECT_TRUE(presses.touchDown(1));
    presses.touchCancelled();
    EXPECT_FALSE(presses.held());
    EXPECT_TRUE(presses.touchDown(2));
    presses.touchUp(2);
    EXPECT_TRUE(presses.keyDown({Space, DisplayStamp(1000)}));
    EXPECT_TRUE(presses.held());
    presses.keyUp({Space, DisplayStamp(1100)});
    EXPECT_FALSE(presses.held());
}

// Holds of keys on an X server, one after another: each hold is one press,
// however late the server's timer fires its repeats, whether Qt marks each
// repeat's release and press or misses them, whatever repeat delay the user
// sets between holds, whether the release reaches the button or goes to a
// grab, however soon the next press follows, and across the wrap of the stamps.
RC_GTEST_PROP(PhysicalPresses, EachHoldOnXIsOnePress, ())
{
    const auto aDelay = [] {
        return std::chrono::milliseconds(*rc::gen::element(200, 500, 660, 1000));
    };
    std::chrono::milliseconds serverDelay = aDelay();
    PhysicalPresses presses(OnX);
    const std::uint32_t base = *rc::gen::element(std::uint32_t{0}, BeforeTheWrap);
    const auto stamp = [base](std::int64_t ms) {
        return DisplayStamp(base + static_cast<std::uint32_t>(ms));
    };
    std::int64_t now = 0;
    const int holds = *rc::gen::inRange(1, 12);
    for (int hold = 0; hold < holds; ++hold) {
        if (*rc::gen::inRange(0, 3) == 0)
            serverDelay = aDelay();
        const int key = *rc::gen::element(Space, Return);
        now += *rc::gen::inRange(1, 3000);
        // Qt marks the press of a key whose release it never saw.
        RC_ASSERT(presses.keyDown({key, stamp(now), presses.keyIsDown(key)}));
        const std::int64_t releasedAt = now + *rc::gen::inRange(0, 4000);
        const std::int64_t intervalMs = *rc::gen::inRange(25, 121);
        for (std::int64_t repeatAt = now + serverDelay.count();; repeatAt += intervalMs) {
            repeatAt += *rc::gen::weightedOneOf<std::int64_t>(
                {{4, rc::gen::inRange<std::int64_t>(0, 20)},
                 {1, rc::gen::inRange<std::int64_t>(0, 1000)}});
            if (repeatAt >= releasedAt)
                break;
            const bool marked = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
            presses.keyUp({key, stamp(repeatAt), marked});
            RC_ASSERT(!presses.keyDown({key, stamp(repeatAt), marked}));
        }
        if (*rc::gen::weightedElement<bool>({{3, true}, {1, false}}))
            presses.keyUp({key, stamp(releasedAt)});
        now = releasedAt;
    }
}

} // namespace
