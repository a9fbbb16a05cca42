#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum TFloatFormat { ffFixed };

// Decimal digits of value, "-" before negative values; no grouping, no padding.
std::string IntToStr(std::int32_t value);

// Fixed-point text of value with `digits` decimals (0..18) and at most `precision`
// significant digits (2..18, clamped). Rounding is half away from zero on the
// 18-digit decimal expansion of value, so 0.125 gives "0.13". A value with more
// than `precision` integer digits is written in scientific form, e.g. "1.23457E+9".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// The decimal separator used by FloatToStrF: one character, "." until set.
// Only the first UTF-8 character of `separator` is kept; an empty one means ".".
void SetDecimalSeparator(std::string_view separator);
