#include "decimal_reference.h"
#include "measurement/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

// One fault in the number texts breaks most of the values: the test reports
// how many, and the first few.
class NumberTextAgainstReference : public ::testing::Test {
  protected:
    void expectSame(double value, int precision, int digits)
    {
        const std::string text = FloatToStrF(value, ffFixed, precision, digits);
        const std::string reference = referenceFixed(value, precision, digits, separator);
        if (text == reference || ++mismatches > ShownMismatches)
            return;
        shown << std::hexfloat << value << " precision " << precision << " digits " << digits
              << ": \"" << text << "\", reference \"" << reference << "\"\n";
    }

    void TearDown() override
    {
        EXPECT_EQ(mismatches, 0) << "The first mismatches:\n" << shown.str();
    }

    // The separator the number texts were given.
    std::string separator = ".";
    static constexpr int ShownMismatches = 5;
    int mismatches = 0;
    std::ostringstream shown;
    std::mt19937_64 random{20261216};
};

// Gaps and their statistics: whole milliseconds up to a day, and any double
// below a day, of either sign, at every precision.
TEST_F(NumberTextAgainstReference, ValuesTheProgramFormats)
{
    std::uniform_int_distribution<std::int64_t> millis(-86'400'000, 86'400'000);
    std::uniform_real_distribution<double> seconds(-86'400.0, 86'400.0);
    std::uniform_int_distribution<int> precision(2, 18);
    for (int i = 0; i < 150'000; ++i) {
        expectSame(static_cast<double>(millis(random)) / 1000.0, precision(random), 2);
        expectSame(seconds(random), precision(random), 2);
    }
}

// Every magnitude, from random bit patterns, with any number of decimals.
TEST_F(NumberTextAgainstReference, AnyFiniteDouble)
{
    std::uniform_int_distribution<int> exponent(1023 - 70, 1023 + 70);
    std::uniform_int_distribution<int> precision(0, 20);
    std::uniform_int_distribution<int> digits(0, 18);
    for (int i = 0; i < 100'000; ++i) {
        const std::uint64_t bits =
            (random() & 0x800F'FFFF'FFFF'FFFFu) | (std::uint64_t(exponent(random)) << 52);
        expectSame(std::bit_cast<double>(bits), precision(random), digits(random));
    }
}

// Doubles whose exact expansion ends in a 5 just past the 18th digit, so that
// the 18-digit rounding itself is a tie, and doubles next to the decimal halves.
TEST_F(NumberTextAgainstReference, TiesAndNearTies)
{
    std::uniform_int_distribution<std::uint64_t> odd(1, std::uint64_t{1} << 40);
    std::uniform_int_distribution<int> scale(10, 62);
    std::uniform_int_distribution<int> precision(2, 18);
    for (int i = 0; i < 50'000; ++i) {
        const double tie = std::ldexp(static_cast<double>(odd(random) | 1), -scale(random));
        expectSame(tie, precision(random), 2);
        const double half = (2 * static_cast<double>(odd(random) % 10'000'000) + 1) / 200.0;
        expectSame(half, 6, 2);
        expectSame(std::nextafter(half, 0.0), 6, 2);
        expectSame(std::nextafter(half, 1e9), 8, 2);
    }
}

TEST_F(NumberTextAgainstReference, WithAMultiByteSeparator)
{
    separator = "\u066B";
    SetDecimalSeparator(separator);
    std::uniform_real_distribution<double> seconds(0.0, 100.0);
    for (int i = 0; i < 10'000; ++i)
        expectSame(seconds(random), 6, 2);
    SetDecimalSeparator(".");
}

} // namespace
