#include "toolkit/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

std::string UserDecimalSeparator()
{
    // All categories at once, as setlocale(LC_ALL, "") takes them in every
    // program: when one of them names a locale that is not installed, the
    // whole setting is refused and numbers stay in the "C" locale.
    const locale_t user = newlocale(LC_ALL_MASK, "", locale_t{});
    if (user == locale_t{})
        return ".";
    std::string separator = nl_langinfo_l(RADIXCHAR, user);
    freelocale(user);
    return separator.empty() ? "." : separator;
}
