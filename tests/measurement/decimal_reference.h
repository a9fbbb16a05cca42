#pragma once

#include <string>

// A slow, independent model of FloatToStrF's fixed form, built on the exact
// decimal expansion of the double in arbitrary-precision integer arithmetic.
std::string referenceFixed(double value, int precision, int digits, const std::string& separator);
