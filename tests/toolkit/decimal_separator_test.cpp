#include "tests/locale_installed.h"
#include "toolkit/decimal_separator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every variable the C library reads the locale settings from.
constexpr const char* LocaleVariables[] = {
    "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",        "LC_TIME", "LC_COLLATE",
    "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",          "LC_NAME", "LC_ADDRESS",
    "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG",
};

// The locales the cases name that a system can have.
constexpr const char* TestLocales[] = {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "de_CH.UTF-8",
                                       "ps_AF.UTF-8", "fa_IR.UTF-8", "ar_EG.UTF-8", "ar_SA.UTF-8"};

// What `locale decimal_point` says under the current settings.
std::string systemDecimalPoint()
{
    FILE* locale = popen("locale decimal_point 2>/dev/null", "r");
    if (!locale)
        return "(locale did not run)";
    char line[16] = {};
    const bool read = std::fgets(line, sizeof line, locale) != nullptr;
    pclose(locale);
    return read ? std::string(line, std::strcspn(line, "\n")) : "(no answer)";
}

// The locale settings of a case, "NAME=value ...", with every other variable
// unset; the test's own settings come back at its end.
class LocaleSettings : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (const char* variable : LocaleVariables) {
            const char* value = std::getenv(variable);
            saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [variable, value] : saved) {
            if (value)
                setenv(variable, value->c_str(), 1);
            else
                unsetenv(variable);
        }
    }

    static void use(const std::string& settings)
    {
        for (const char* variable : LocaleVariables)
            unsetenv(variable);
        std::istringstream assignments(settings);
        for (std::string assignment; assignments >> assignment;) {
            const auto equals = assignment.find('=');
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(LocaleSettings, SeparatorIsTheOneTheSystemGives)
{
    for (const char* name : TestLocales) {
        if (!LocaleInstalled(name))
            GTEST_SKIP() << "the locale " << name << " is not installed (scripts/install-deps)";
    }
    const std::pair<const char*, const char*> cases[] = {
        {"LC_ALL=C", "."},
        {"LC_ALL=POSIX", "."},
        {"LC_ALL=C.UTF-8", "."},
        {"LC_ALL=en_US.UTF-8", "."},
        {"LC_ALL=de_DE.UTF-8", ","},
        {"LC_ALL=de_DE.utf8", ","},
        {"LC_ALL=fr_FR.UTF-8", ","},
        {"LC_ALL=de_CH.UTF-8", "."},
        {"LC_ALL=ps_AF.UTF-8", "\u066B"},
        // Qt's own tables give U+066B for these three, unlike the C library.
        {"LC_ALL=fa_IR.UTF-8", "."},
        {"LC_ALL=ar_EG.UTF-8", "."},
        {"LC_ALL=ar_SA.UTF-8", "."},
        {"LC_NUMERIC=de_DE.UTF-8", ","},
        {"LANG=de_DE.UTF-8", ","},
        {"LANG=ps_AF.UTF-8", "\u066B"},
        {"LC_ALL=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8", "."},
        {"LC_ALL=de_DE.UTF-8 LC_NUMERIC=en_US.UTF-8", ","},
        {"LC_NUMERIC=de_DE.UTF-8 LANG=en_US.UTF-8", ","},
        {"LC_NUMERIC=en_US.UTF-8 LANG=de_DE.UTF-8", "."},
        {"LC_ALL= LANG=fr_FR.UTF-8", ","},
        {"", "."},
        // Names of no installed locale, and a name no locale can have: the
        // whole setting is refused, even when only another category is wrong.
        {"LC_ALL=xx_YY.UTF-8", "."},
        {"LC_ALL=de_DE.UTF-8@euro", "."},
        {"LANG=de_DE.UTF-8 LC_NUMERIC=xx_YY.UTF-8", "."},
        {"LANG=de_DE.UTF-8 LC_CTYPE=xx_YY.UTF-8", "."},
        {"LC_ALL=../de_DE.UTF-8", "."},
    };
    for (const auto& [settings, separator] : cases) {
        SCOPED_TRACE(settings);
        use(settings);
        EXPECT_EQ(systemDecimalPoint(), separator) << "the system disagrees";
        EXPECT_EQ(UserDecimalSeparator(), separator);
    }
}

} // namespace
