/*
 * Expands a double into all its decimal digits with big integers, then rounds twice: to 18 digits
 * with ties to even, and from those to the wanted count with halves away from zero. The order
 * matters, because FloatToStrF also rounds an 18-digit expansion, and a single direct rounding
 * could differ near a half. The value must be finite.
 */
#include "decimal_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Little-endian limbs in base 10^9.
using BigInt = std::vector<std::uint32_t>;
constexpr std::uint64_t Base = 1'000'000'000;

// Works in place. The callers pass only 5 and 2, so the carry stays below 5 and needs at most one
// new limb.
void multiply(BigInt& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % Base);
        carry = product / Base;
    }
    if (carry > 0)
        n.push_back(static_cast<std::uint32_t>(carry));
}

std::string toDecimal(const BigInt& n)
{
    std::string text = std::to_string(n.back());
    for (auto limb = n.rbegin() + 1; limb != n.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        // Lower limbs need their leading zeros: the limbs {7, 1} stand for 1000000007, not 17.
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

// |value| = 0.digits * 10^exponent, exactly; digits has no leading zero.
struct Exact {
    std::string digits;
    int exponent;
};

Exact exactDecimal(double value)
{
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    // The full 53-bit significand as an integer, so no bit is lost. Zero limbs at the top are
    // dropped below, or toDecimal would write leading zeros.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64 - 11));
    binaryExponent -= 64 - 11;
    BigInt n{static_cast<std::uint32_t>(mantissa % Base),
             static_cast<std::uint32_t>(mantissa / Base % Base),
             static_cast<std::uint32_t>(mantissa / Base / Base)};
    while (n.size() > 1 && n.back() == 0)
        n.pop_back();
    int shift = 0;
    // m * 2^-k = m * 5^k / 10^k
    for (; binaryExponent < 0; ++binaryExponent, ++shift)
        multiply(n, 5);
    for (; binaryExponent > 0; --binaryExponent)
        multiply(n, 2);
    std::string digits = toDecimal(n);
    // 0.125 becomes 125 and 52 zeros with shift 55, so its 55 digits give exponent 0.
    return {digits, static_cast<int>(digits.size()) - shift};
}

// Adds one unit in the last place; returns true when it grew a digit (all nines).
bool increment(std::string& digits)
{
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        if (*d != '9') {
            ++*d;
            return false;
        }
        *d = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

} // namespace

std::string referenceFixed(double value, int precision, int digits, const std::string& separator)
{
    precision = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);
    std::string kept;
    int exponent = 0;
    if (value != 0) {
        Exact exact = exactDecimal(value);
        exponent = exact.exponent;
        std::string head = exact.digits.substr(0, 18);
        head.resize(18, '0');
        if (exact.digits.size() > 18) {
            const std::string tail = exact.digits.substr(18);
            const bool aboveHalf =
                tail[0] > '5' ||
                (tail[0] == '5' && tail.find_first_not_of('0', 1) != std::string::npos);
            const bool half = tail[0] == '5' && !aboveHalf;
            const bool odd = (head.back() - '0') % 2 == 1;
            if (aboveHalf || (half && odd)) {
                if (increment(head)) {
                    // All nines became 1 and 18 zeros: drop one zero to stay at 18 digits, and
                    // move the point instead.
                    head.pop_back();
                    ++exponent;
                }
            }
        }
        // For 0.005 with two decimals the exponent is -2 and keep is 0: the 5 turns the empty kept
        // into 1 and the exponent into -1, giving 0.01. A negative keep leaves zero.
        const int keep = std::min(precision, exponent + digits);
        if (keep >= 0) {
            kept = head.substr(0, keep);
            if (keep < 18 && head[keep] >= '5' && increment(kept))
                ++exponent;
        }
        while (!kept.empty() && kept.back() == '0')
            kept.pop_back();
    }
    std::string text = value < 0 && !kept.empty() ? "-" : "";
    if (kept.empty())
        exponent = 0;

    if (exponent > precision) {
        text += kept[0];
        if (kept.size() > 1)
            text.append(separator).append(kept, 1);
        return text.append("E+").append(std::to_string(exponent - 1));
    }
    // Place the point: 0.kept * 10^exponent.
    std::string integer = "0";
    std::string fraction;
    if (exponent <= 0) {
        fraction = std::string(-exponent, '0') + kept;
    } else {
        // Puts back trimmed zeros before the point: 99999.96 at precision 6 is kept as 1 with
        // exponent 6 and becomes 100000.
        kept.resize(std::max<std::size_t>(kept.size(), exponent), '0');
        integer = kept.substr(0, exponent);
        fraction = kept.substr(exponent);
    }
    fraction.resize(digits, '0');
    text += integer;
    if (digits > 0)
        text.append(separator).append(fraction);
    return text;
}
