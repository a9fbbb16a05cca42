#pragma once

#include <locale.h>

// Whether the C library has the locale `name`. scripts/install-deps
// generates the ones the tests set; a package build has none of them.
inline bool LocaleInstalled(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
    if (locale == locale_t{})
        return false;
    freelocale(locale);
    return true;
}
