#include "form1_fixture.h"
#include "measurement/number_text.h"

#include <QEvent>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST_F(Form1Test, LocaleChangeSwitchesTheSeparator)
{
    record({1500});
    qputenv("LC_ALL", "de_DE.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    click("Button_Ereignis", 2250);
    EXPECT_EQ(memo(), "Abstand: 1.50 s\nAbstand: 2,25 s");
    EXPECT_EQ(text("Edit_mw"), "1,88");
    qputenv("LC_ALL", "C.UTF-8");
    QCoreApplication::sendEvent(qApp, &change);
    click("Button_stabw");
    EXPECT_EQ(text("Edit_max"), "2.25");
}

// Every variable the C library reads the locale settings from.
constexpr const char* LocaleVariables[] = {
    "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",        "LC_TIME", "LC_COLLATE",
    "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",          "LC_NAME", "LC_ADDRESS",
    "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG",
};

// Sets the locale settings of one case, "NAME=value ...", with every other
// variable unset, and announces the change as a platform would.
void changeLocaleSettings(const QString& settings)
{
    for (const char* variable : LocaleVariables)
        qunsetenv(variable);
    for (const QString& setting : settings.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = setting.indexOf('=');
        qputenv(setting.left(equals).toUtf8(), setting.mid(equals + 1).toUtf8());
    }
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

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

class LocaleSettingsTest : public Form1Test {
  protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        for (const char* variable : LocaleVariables)
            saved.emplace_back(variable, qEnvironmentVariableIsSet(variable)
                                             ? std::optional(qgetenv(variable))
                                             : std::nullopt);
    }
    void TearDown() override
    {
        for (const auto& [variable, value] : saved) {
            if (value)
                qputenv(variable, *value);
            else
                qunsetenv(variable);
        }
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

TEST_F(LocaleSettingsTest, SeparatorIsTheOneTheSystemGives)
{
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
    click("Button_Ereignis");
    for (const auto& [settings, separator] : cases) {
        SCOPED_TRACE(settings);
        // A separator no locale gives, so that a reading left out shows.
        SetDecimalSeparator("?");
        changeLocaleSettings(settings);
        EXPECT_EQ(systemDecimalPoint(), separator)
            << "the system disagrees; are the locales installed (scripts/install-deps)?";
        click("Button_Ereignis", 1500);
        EXPECT_EQ(memo().split('\n').last().toStdString(),
                  "Abstand: 1" + std::string(separator) + "50 s");
    }
}

} // namespace
