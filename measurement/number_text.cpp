#include "measurement/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

struct Separator {
    std::array<char, 4> bytes{'.'};
    std::size_t size = 1;
};

Separator separator;

// Length of the UTF-8 sequence that starts with lead, 1 for a stray byte.
std::size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The significant digits of a non-zero |value| after rounding, and its decimal
// exponent: the number of digits before the decimal point.
struct Digits {
    std::array<char, 18> digit;
    int count = 0;
    int exponent = 0;
};

// |value| to 18 significant digits: its exact decimal value rounded to
// nearest, ties to even.
Digits expand(double value)
{
    // "d.ddddddddddddddddde+XXX"
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                   std::chars_format::scientific, 17)
                         .ptr;
    Digits d;
    d.digit[0] = text[0];
    std::copy_n(text.data() + 2, 17, d.digit.data() + 1);
    d.count = 18;
    const char* exponent = text.data() + 20; // after "e"
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, end, d.exponent);
    ++d.exponent;
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero on the next one,
// and drops trailing zeros. A negative `keep` leaves no digit.
void roundTo(Digits& d, int keep)
{
    if (keep < 0) {
        d.count = 0;
        return;
    }
    if (keep >= d.count) {
        keep = d.count;
    } else if (d.digit[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && d.digit[i] == '9')
            --i;
        if (i < 0) {
            d.digit[0] = '1';
            keep = 1;
            ++d.exponent;
        } else {
            ++d.digit[i];
            keep = i + 1;
        }
    }
    d.count = keep;
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
}

char* appendSeparator(char* out)
{
    return std::copy_n(separator.bytes.data(), separator.size, out);
}

char* writeScientific(char* out, const Digits& d)
{
    *out++ = d.digit[0];
    if (d.count > 1) {
        out = appendSeparator(out);
        out = std::copy_n(d.digit.data() + 1, d.count - 1, out);
    }
    *out++ = 'E';
    *out++ = '+';
    return std::to_chars(out, out + 4, d.exponent - 1).ptr;
}

char* writeFixed(char* out, const Digits& d, int decimals)
{
    const auto digitAt = [&d](int position) {
        return position >= 0 && position < d.count ? d.digit[position] : '0';
    };
    if (d.exponent <= 0)
        *out++ = '0';
    for (int i = 0; i < d.exponent; ++i)
        *out++ = digitAt(i);
    if (decimals > 0) {
        out = appendSeparator(out);
        for (int i = 0; i < decimals; ++i)
            *out++ = digitAt(d.exponent + i);
    }
    return out;
}

} // namespace

std::string IntToStr(std::int32_t value)
{
    return std::to_string(value);
}

std::string FloatToStrF(double value, TFloatFormat, int precision, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);

    Digits d;
    if (value != 0) {
        d = expand(value);
        roundTo(d, std::min(precision, d.exponent + digits));
    }

    // sign, 18 integer digits, a separator of up to 4 bytes, 18 decimals
    std::array<char, 48> text;
    char* out = text.data();
    if (d.count == 0) {
        d.exponent = 0;
    } else if (value < 0) {
        *out++ = '-';
    }
    out = d.exponent > precision ? writeScientific(out, d) : writeFixed(out, d, digits);
    return std::string(text.data(), out);
}

void SetDecimalSeparator(std::string_view text)
{
    if (text.empty()) {
        separator = Separator{};
        return;
    }
    separator.size = std::min(utf8Length(static_cast<unsigned char>(text[0])), text.size());
    std::copy_n(text.data(), separator.size, separator.bytes.data());
}
