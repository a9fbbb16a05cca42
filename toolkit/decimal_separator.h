#pragma once

#include <string>

// The decimal separator of the user's locale settings for numbers, as the C
// library reads them from LC_ALL, LC_NUMERIC and LANG: the same one that
// `locale decimal_point` and printf show. "." when the settings name no
// installed locale. A separator of several bytes comes whole.
std::string UserDecimalSeparator();
