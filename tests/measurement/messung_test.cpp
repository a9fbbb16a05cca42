#include "measurement/messung.h"
#include "measurement/number_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using std::chrono::milliseconds;

namespace {

// A measurement with these gaps: its first event at 0, each next one a gap later.
TMessung withGaps(const std::vector<std::int64_t>& gapsMs)
{
    TMessung messung;
    milliseconds t{0};
    messung.Ereignis(t);
    for (const std::int64_t gap : gapsMs)
        messung.Ereignis(t += milliseconds(gap));
    return messung;
}

// The count that the table shows for class j, from "Intervall 0 .. 2 s :N".
std::int32_t tableCount(const TMessung& messung, int j)
{
    const std::string zeile = messung.Tabelle().at(j - 1);
    return std::stoi(zeile.substr(zeile.rfind(':') + 1));
}

// A measurement whose clock the test moves: press(ms) waits ms, then presses.
class Messung : public ::testing::Test {
  protected:
    std::optional<TEreignisTexte> press(std::int64_t waitMs)
    {
        now += milliseconds(waitMs);
        return messung.Ereignis(now);
    }
    // Starts the measurement and records one gap per entry.
    void record(std::initializer_list<std::int64_t> gapsMs)
    {
        press(0);
        for (auto gap : gapsMs)
            press(gap);
    }
    std::int32_t counter(int j) const { return tableCount(messung, j); }

    void TearDown() override { SetDecimalSeparator("."); }

    milliseconds now{1'000'000};
    TMessung messung;
};

TEST_F(Messung, FirstPressOnlyStarts)
{
    const std::vector<std::string> leer = messung.Tabelle();
    EXPECT_EQ(press(5000), std::nullopt);
    EXPECT_EQ(messung.Tabelle(), leer);
    EXPECT_EQ(messung.Statistik().minimum, "");
    // The gap after it is measured from it, and is the only one.
    EXPECT_EQ(press(1250)->mittelwert, "1.25");
    EXPECT_EQ(counter(1), 1);
}

TEST_F(Messung, SecondPressRecordsTheGap)
{
    SetDecimalSeparator(",");
    press(0);
    const auto texte = press(3517);
    ASSERT_TRUE(texte.has_value());
    EXPECT_EQ(texte->zeile, "Abstand: 3,52 s");
    EXPECT_EQ(texte->mittelwert, "3,52");
    EXPECT_EQ(counter(3), 1);
}

// Each gap runs from the event before it, wherever the clock started.
TEST(MessungZeitpunkt, EachGapRunsFromTheEventBefore)
{
    TMessung messung;
    messung.Ereignis(milliseconds(-40'000));
    EXPECT_EQ(messung.Ereignis(milliseconds(-38'750))->zeile, "Abstand: 1.25 s");
    EXPECT_EQ(messung.Ereignis(milliseconds(-36'250))->zeile, "Abstand: 2.50 s");
    const auto texte = messung.Ereignis(milliseconds(-32'500));
    EXPECT_EQ(texte->zeile, "Abstand: 3.75 s");
    EXPECT_EQ(texte->mittelwert, "2.50");
}

// A gap is the clock's milliseconds divided by 1000, to the last bit: 2.675 s
// is the double just below it and shows as 2.67, where the milliseconds times
// 0.001 give the double above it, 2.68.
TEST(MessungZeitpunkt, GapInSecondsToTheLastBit)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {1234, "Abstand: 1.23 s"}, {1235, "Abstand: 1.24 s"}, {5, "Abstand: 0.01 s"},
        {4, "Abstand: 0.00 s"},    {1005, "Abstand: 1.00 s"}, {2675, "Abstand: 2.67 s"},
    };
    for (const auto& [gapMs, zeile] : cases) {
        TMessung messung;
        messung.Ereignis(milliseconds(0));
        EXPECT_EQ(messung.Ereignis(milliseconds(gapMs))->zeile, zeile) << gapMs << " ms";
    }
}

TEST_F(Messung, MeanAfterEachGap)
{
    press(0);
    EXPECT_EQ(press(2000)->mittelwert, "2.00");
    EXPECT_EQ(press(4000)->mittelwert, "3.00");
    const auto texte = press(9000);
    EXPECT_EQ(texte->zeile, "Abstand: 9.00 s");
    EXPECT_EQ(texte->mittelwert, "5.00");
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
        const TMessung eine = withGaps({gapMs});
        for (int j = 1; j <= 20; ++j)
            EXPECT_EQ(tableCount(eine, j), j == klasse) << gapMs << " ms, class " << j;
    }
}

TEST_F(Messung, SameMillisecondIsAGapOfZero)
{
    press(0);
    EXPECT_EQ(press(0)->zeile, "Abstand: 0.00 s");
    EXPECT_EQ(press(4000)->mittelwert, "2.00");
    EXPECT_EQ(counter(1), 1);
    EXPECT_EQ(messung.Statistik().minimum, "0.00");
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
        const auto texte = withGaps(c.gapsMs).Statistik();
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
