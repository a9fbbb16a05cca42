/*
 * Compares the number texts with literal expected strings: rounding and layout of fixed text,
 * non-finite values, integers, and the choice of decimal separator. The separator is one variable
 * shared by the whole process, so a test that sets it would change the texts of later tests; the
 * fixture therefore restores it after each one.
 */
#include "measurement/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

namespace {

class NumberText : public ::testing::Test {
  protected:
    // Runs after a failed test too, so one failure does not spread through the separator.
    void TearDown() override { SetDecimalSeparator("."); }
};

struct FixedCase {
    double value;
    int precision;
    int digits;
    const char* text;
};

TEST_F(NumberText, FixedText)
{
    // Two limits apply, and the tighter one decides. 12345.678 has five integer digits, so
    // precision 6 leaves one decimal, 12345.7, and the second is filled with a zero. Rounding can
    // also add an integer digit: 999999.999 becomes 1000000, seven digits against a precision of
    // 6, hence 1E+6. Precisions outside 2 to 18 are clamped, so 0 acts as 2 and 1.23456 gives
    // 1.20.
    const FixedCase cases[] = {
        {0.0, 6, 2, "0.00"},
        {-0.0, 6, 2, "0.00"},
        {3.14159, 6, 2, "3.14"},
        {2.0, 6, 2, "2.00"},
        {3.517, 6, 2, "3.52"},
        {0.005, 6, 2, "0.01"},
        {-0.005, 6, 2, "-0.01"},
        {0.004, 6, 2, "0.00"},
        {-0.004, 6, 2, "0.00"},
        {-1.5, 6, 2, "-1.50"},
        {0.0049, 6, 2, "0.00"},
        // Half away from zero, where printf rounds exact ties to even.
        {0.125, 6, 2, "0.13"},
        {0.375, 6, 2, "0.38"},
        {-0.125, 6, 2, "-0.13"},
        {2.5, 6, 0, "3"},
        // The doubles nearest these lie just below the half.
        {1.005, 6, 2, "1.00"},
        {2.675, 6, 2, "2.67"},
        {0.995, 6, 2, "0.99"},
        // The precision cuts decimals before they are written.
        {12345.678, 6, 2, "12345.70"},
        {12345.678, 8, 2, "12345.68"},
        {123456.78, 6, 2, "123457.00"},
        {99999.96, 6, 2, "100000.00"},
        {9.999, 6, 2, "10.00"},
        {86399.999, 8, 2, "86400.00"},
        {0.1 + 0.2, 18, 18, "0.300000000000000044"},
        {5.0, 6, 0, "5"},
        {1e-300, 6, 2, "0.00"},
        {0.02, 2, 2, "0.02"},
        {1.23456, 20, 2, "1.23"},
        {1.23456, 0, 2, "1.20"},
        // More integer digits than the precision allows: scientific form.
        {999999.999, 6, 2, "1E+6"},
        {1234567.0, 6, 2, "1.23457E+6"},
        {-98765432.1, 2, 2, "-9.9E+7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, ffFixed, c.precision, c.digits), c.text)
            << c.value << " precision " << c.precision << " digits " << c.digits;
    }
}

TEST_F(NumberText, NonFiniteValues)
{
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::infinity(), ffFixed, 6, 2), "INF");
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::infinity(), ffFixed, 6, 2), "-INF");
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::quiet_NaN(), ffFixed, 6, 2), "NAN");
}

TEST_F(NumberText, IntegerText)
{
    // The smallest value is written as a difference because 2147483648 alone does not fit a 32-bit
    // int.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"},
        {38, "38"},
        {-7, "-7"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntToStr(value), text);
}

TEST_F(NumberText, SeparatorIsTheLocales)
{
    EXPECT_EQ(FloatToStrF(3.52, ffFixed, 6, 2), "3.52") << "before any is set";
    SetDecimalSeparator(",");
    EXPECT_EQ(FloatToStrF(3.52, ffFixed, 6, 2), "3,52");
    EXPECT_EQ(FloatToStrF(0, ffFixed, 6, 2), "0,00");
    EXPECT_EQ(FloatToStrF(1234567.0, ffFixed, 6, 2), "1,23457E+6");
    // Without decimals there is no separator either.
    EXPECT_EQ(FloatToStrF(5.0, ffFixed, 6, 0), "5");
    EXPECT_EQ(IntToStr(-1234), "-1234");
}

TEST_F(NumberText, SeparatorIsOneCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\u066B", "3\u066B52"}, // Arabic decimal separator, two bytes
        {"\u2396", "3\u239652"}, // three bytes
        {"\U0001D105", "3\U0001D10552"}, {",.", "3,52"}, {"", "3.52"},
    };
    // Each call replaces the separator before it, with no reset between. Going from four bytes to
    // the single comma also shows that the length shrinks again.
    for (const auto& [separator, text] : cases) {
        SetDecimalSeparator(separator);
        EXPECT_EQ(FloatToStrF(3.52, ffFixed, 6, 2), text) << separator;
    }
}

// A separator cut short within its character: nothing after its end is read.
TEST_F(NumberText, SeparatorCutShortTakesNothingBeyond)
{
    const std::string text = "\u2396X"; // a character of three bytes, then X
    // The view ends after one or two of the three bytes while the string goes on behind it. The
    // lead byte announces three, so only the limit to the view's size keeps the remaining bytes
    // out of the result.
    for (std::size_t length = 1; length < 3; ++length) {
        SetDecimalSeparator(std::string_view(text).substr(0, length));
        EXPECT_EQ(FloatToStrF(3.52, ffFixed, 6, 2), std::string("3").append(text, 0, length) + "52")
            << length;
    }
}

} // namespace
