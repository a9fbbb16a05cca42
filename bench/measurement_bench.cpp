/*
 * Times formatting a gap with two decimals in three ways, then recording and evaluating gaps in a
 * TMessung. The three formatters cycle through the same 4096 values from gaps(), so their times
 * compare directly. The statistics over ten million gaps stand beside a plain loop over a vector
 * of doubles. Filling happens before each timed loop and is not measured.
 */
#include "measurement/messung.h"
#include "measurement/number_text.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

// Gaps as the program sees them: whole milliseconds, mostly under a minute.
std::vector<double> gaps()
{
    // The fixed seed gives each caller the same values, from 0.000 to 60.000 with both ends
    // included.
    std::mt19937_64 random{42};
    std::uniform_int_distribution<std::int64_t> millis(0, 60'000);
    std::vector<double> values(4096);
    for (auto& v : values)
        v = static_cast<double>(millis(random)) / 1000.0;
    return values;
}

void BM_FloatToStrF(benchmark::State& state)
{
    const auto values = gaps();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FloatToStrF(values[i++ % values.size()], ffFixed, 6, 2));
}
BENCHMARK(BM_FloatToStrF);

void BM_snprintf(benchmark::State& state)
{
    const auto values = gaps();
    std::size_t i = 0;
    char text[64];
    for (auto _ : state) {
        const int n = std::snprintf(text, sizeof text, "%.2f", values[i++ % values.size()]);
        // The count returned by snprintf leaves out the terminating null: 3.5 gives "3.50" and n =
        // 4.
        benchmark::DoNotOptimize(std::string(text, n));
    }
}
BENCHMARK(BM_snprintf);

void BM_to_chars(benchmark::State& state)
{
    const auto values = gaps();
    std::size_t i = 0;
    char text[64];
    for (auto _ : state) {
        const auto end = std::to_chars(text, text + sizeof text, values[i++ % values.size()],
                                       std::chars_format::fixed, 2)
                             .ptr;
        // to_chars writes no terminating null, so the string must be bounded by the returned end.
        benchmark::DoNotOptimize(std::string(text, end));
    }
}
BENCHMARK(BM_to_chars);

void BM_Ereignis(benchmark::State& state)
{
    std::chrono::milliseconds now{0};
    TMessung messung;
    for (auto _ : state)
        benchmark::DoNotOptimize(messung.Ereignis(now += std::chrono::milliseconds(3517)));
}
BENCHMARK(BM_Ereignis);

constexpr std::int64_t ManyGaps = 10'000'000;

void BM_Statistik(benchmark::State& state)
{
    std::mt19937_64 random{7};
    std::uniform_int_distribution<std::int64_t> millis(0, 60'000);
    std::chrono::milliseconds now{0};
    const std::size_t heapBefore = mallinfo2().uordblks;
    TMessung messung;
    // The bound is inclusive because a gap lies between two events: ManyGaps + 1 events make
    // ManyGaps gaps.
    for (std::int64_t i = 0; i <= ManyGaps; ++i)
        messung.Ereignis(now += std::chrono::milliseconds(millis(random)));
    for (auto _ : state)
        benchmark::DoNotOptimize(messung.Statistik());
    state.counters["heap_bytes_per_gap"] =
        static_cast<double>(mallinfo2().uordblks - heapBefore) / ManyGaps;
}
BENCHMARK(BM_Statistik)->Unit(benchmark::kMillisecond);

void BM_TwoPassLoop(benchmark::State& state)
{
    std::mt19937_64 random{7};
    std::uniform_int_distribution<std::int64_t> millis(0, 60'000);
    std::vector<double> values(ManyGaps);
    for (auto& v : values)
        v = static_cast<double>(millis(random)) / 1000.0;
    for (auto _ : state) {
        double sum = 0;
        for (double v : values)
            sum += v;
        const double mean = sum / values.size();
        double squares = 0;
        double minimum = values[0];
        double maximum = values[0];
        // The squares need the finished mean, hence a second pass: for 1, 2, 3 the mean is 2, the
        // squares sum to 2, and 2 / (3 - 1) gives a deviation of 1.
        for (double v : values) {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            squares += (v - mean) * (v - mean);
        }
        // Adding minimum and maximum to the result keeps the compiler from dropping their
        // computation.
        benchmark::DoNotOptimize(std::sqrt(squares / (values.size() - 1)) + minimum + maximum);
    }
}
BENCHMARK(BM_TwoPassLoop)->Unit(benchmark::kMillisecond);

} // namespace
