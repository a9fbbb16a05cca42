#include "measurement/messung.h"
#include "measurement/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A clock that moves on at every reading: 0 first, then on by the next gap.
TMessung::TUhr advancingClock(std::vector<std::int64_t> gapsMs)
{
    return [t = std::int64_t{0}, gapsMs = std::move(gapsMs), i = std::size_t{0}]() mutable {
        if (i > 0)
            t += gapsMs.at(i - 1);
        ++i;
        return t;
    };
}

// A measurement whose clock the test moves: press(ms) waits ms, then presses.
class Messung : public ::testing::Test {
  protected:
    std::optional<TEreignisTexte> press(std::int64_t waitMs)
    {
        now += waitMs;
        return messung.Ereignis();
    }
    // Starts the measurement and records one gap per entry.
    void record(std::initializer_list<std::int64_t> gapsMs)
    {
        press(0);
        for (auto gap : gapsMs)
            press(gap);
    }
    std::int32_t counter(int j) const { return messung.intervalle()[j - 1]; }

    void TearDown() override { SetDecimalSeparator("."); }

    std::int64_t now = 1'000'000;
    TMessung messung{[this] { return now; }};
};

TEST_F(Messung, FirstPressOnlyStarts)
{
    EXPECT_FALSE(messung.gestartet());
    EXPECT_EQ(press(5000), std::nullopt);
    EXPECT_TRUE(messung.gestartet());
    EXPECT_EQ(messung.anzahl(), 0);
    EXPECT_EQ(messung.mittelwert(), 0.0);
    EXPECT_EQ(messung.summe(), 0.0);
    EXPECT_TRUE(messung.messwerte().empty());
    EXPECT_EQ(messung.intervalle(), (std::array<std::int32_t, 20>{}));
}

TEST_F(Messung, SecondPressRecordsTheGap)
{
    SetDecimalSeparator(",");
    press(0);
    const auto texte = press(3517);
    ASSERT_TRUE(texte.has_value());
    EXPECT_EQ(texte->zeile, "Abstand: 3,52 s");
    EXPECT_EQ(texte->mittelwert, "3,52");
    EXPECT_EQ(messung.anzahl(), 1);
    EXPECT_DOUBLE_EQ(messung.abstand(), 3.517);
    EXPECT_EQ(counter(3), 1);
}

// Each gap is measured from the reading that ended the one before: under a
// clock that moves on at every reading, a press that read it twice would
// lose the time between its readings, or count it twice.
TEST(MessungUhr, GapsFollowEachOtherWithoutLoss)
{
    TMessung messung(advancingClock({1234, 2345, 3456}));
    for (int press = 0; press < 4; ++press)
        messung.Ereignis();
    EXPECT_DOUBLE_EQ(messung.summe(), 7.035);
    ASSERT_EQ(messung.messwerte().size(), 3u);
    EXPECT_EQ(messung.messwerte()[0].wert, 1.234);
    EXPECT_EQ(messung.messwerte()[1].wert, 2.345);
    EXPECT_EQ(messung.messwerte()[2].wert, 3.456);
}

TEST_F(Messung, MeanAfterEachGap)
{
    press(0);
    EXPECT_EQ(press(2000)->mittelwert, "2.00");
    EXPECT_EQ(press(4000)->mittelwert, "3.00");
    const auto texte = press(9000);
    EXPECT_EQ(texte->zeile, "Abstand: 9.00 s");
    EXPECT_EQ(texte->mittelwert, "5.00");
    EXPECT_EQ(messung.mittelwert(), 5.0);
    EXPECT_EQ(messung.anzahl(), 3);
}

// The mean keeps eight significant digits where the gaps keep six.
TEST_F(Messung, MeanHasMorePrecision)
{
    record({12'345'678, 12'345'678});
    EXPECT_EQ(messung.Tabelle().back(), "Intervall 38 .. maximum s :2");
    EXPECT_EQ(messung.Statistik().minimum, "12345.70");
    EXPECT_EQ(press(12'345'678)->zeile, "Abstand: 12345.70 s");
    EXPECT_EQ(press(12'345'678)->mittelwert, "12345.68");
}

TEST_F(Messung, ClassOfEachGap)
{
    const std::pair<std::int64_t, int> cases[] = {
        {0, 1},       {400, 1},     {1400, 1},    {1499, 1},     {1500, 2},        {2500, 2},
        {3499, 2},    {3500, 3},    {3517, 3},    {5500, 4},     {36'499, 19},     {37'400, 19},
        {37'499, 19}, {37'500, 20}, {38'000, 20}, {120'000, 20}, {86'400'000, 20},
    };
    for (const auto& [gapMs, klasse] : cases) {
        TMessung eine(advancingClock({gapMs}));
        eine.Ereignis();
        eine.Ereignis();
        std::array<std::int32_t, 20> expected{};
        expected[klasse - 1] = 1;
        EXPECT_EQ(eine.intervalle(), expected) << gapMs << " ms";
    }
}

TEST_F(Messung, SameMillisecondIsAGapOfZero)
{
    record({0, 4000});
    EXPECT_EQ(messung.messwerte()[0].wert, 0.0);
    EXPECT_EQ(counter(1), 1);
    EXPECT_EQ(messung.mittelwert(), 2.0);
}

// A clock that goes back never reaches a real steady clock, but a gap of any
// sign must stay inside the table.
TEST_F(Messung, NegativeGapsCountInTheFirstClass)
{
    record({-1000, -2600, -100'000});
    EXPECT_EQ(counter(1), 3);
    EXPECT_EQ(messung.Statistik().minimum, "-100.00");
}

TEST_F(Messung, TableBeforeAnyGap)
{
    const auto zeilen = messung.Tabelle();
    ASSERT_EQ(zeilen.size(), 20u);
    EXPECT_EQ(zeilen[0], "Intervall 0 .. 2 s :0");
    EXPECT_EQ(zeilen[1], "Intervall 2 .. 4 s :0");
    EXPECT_EQ(zeilen[18], "Intervall 36 .. 38 s :0");
    EXPECT_EQ(zeilen[19], "Intervall 38 .. maximum s :0");
    press(0);
    EXPECT_EQ(messung.Tabelle(), zeilen);
}

TEST_F(Messung, TableAfterGaps)
{
    record({400, 1000, 1400, 2600, 37'400, 38'000, 600'000});
    const auto zeilen = messung.Tabelle();
    ASSERT_EQ(zeilen.size(), 20u);
    EXPECT_EQ(zeilen[0], "Intervall 0 .. 2 s :3");
    EXPECT_EQ(zeilen[1], "Intervall 2 .. 4 s :1");
    EXPECT_EQ(zeilen[9], "Intervall 18 .. 20 s :0");
    EXPECT_EQ(zeilen[18], "Intervall 36 .. 38 s :1");
    EXPECT_EQ(zeilen[19], "Intervall 38 .. maximum s :2");
    EXPECT_EQ(messung.Tabelle(), zeilen);
}

struct StatistikCase {
    const char* name;
    std::initializer_list<std::int64_t> gapsMs;
    TStatistikTexte texte;
};

TEST_F(Messung, Statistik)
{
    const StatistikCase cases[] = {
        {"no gap", {}, {"", "", ""}},
        {"one gap", {3517}, {"", "3.52", "3.52"}},
        {"2, 4, 9 s", {2000, 4000, 9000}, {"3.61", "2.00", "9.00"}},
        {"two gaps: |a - b| / sqrt 2", {1000, 4000}, {"2.12", "1.00", "4.00"}},
        {"equal gaps", {2500, 2500, 2500}, {"0.00", "2.50", "2.50"}},
        {"minimum last, maximum first", {9000, 4000, 2000}, {"3.61", "2.00", "9.00"}},
        {"maximum between smaller gaps", {2000, 9000, 4000}, {"3.61", "2.00", "9.00"}},
        {"minimum between larger gaps", {9000, 2000, 4000}, {"3.61", "2.00", "9.00"}},
        {"every gap negative", {-3000, -1000, -2000}, {"1.00", "-3.00", "-1.00"}},
    };
    for (const auto& c : cases) {
        TMessung eine(advancingClock(c.gapsMs));
        for (std::size_t n = 0; n <= c.gapsMs.size(); ++n)
            eine.Ereignis();
        const auto texte = eine.Statistik();
        EXPECT_EQ(texte.stabw, c.texte.stabw) << c.name;
        EXPECT_EQ(texte.minimum, c.texte.minimum) << c.name;
        EXPECT_EQ(texte.maximum, c.texte.maximum) << c.name;
    }
}

TEST_F(Messung, StatistikUsesEveryGapSoFar)
{
    record({2000, 4000});
    EXPECT_EQ(messung.Statistik().maximum, "4.00");
    press(9000);
    const auto texte = messung.Statistik();
    EXPECT_EQ(texte.stabw, "3.61");
    EXPECT_EQ(texte.maximum, "9.00");
}

} // namespace
