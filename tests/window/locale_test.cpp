/*
 * Changes the process's locale between two presses: numbers written afterwards take the new
 * decimal separator, while the gap line already in the memo keeps its point.
 */
#include "form1_fixture.h"
#include "tests/locale_installed.h"

#include <QEvent>

namespace {

// The window follows the toolkit's separator; the toolkit's tests try the settings.
TEST_F(Form1Test, LocaleChangeSwitchesTheSeparator)
{
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/install-deps)";
    record({1500});
    qputenv("LC_ALL", "de_DE.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    click("Button_Ereignis", 2250);
    EXPECT_EQ(memo(), "Abstand: 1.50 s\nAbstand: 2,25 s");
    // The mean of 1.5 and 2.25 is 1.875, shown rounded.
    EXPECT_EQ(text("Edit_mw"), "1,88");
    // The environment outlives this test, so the comma must not stay set for later ones.
    qputenv("LC_ALL", "C.UTF-8");
    QCoreApplication::sendEvent(qApp, &change);
    click("Button_stabw");
    EXPECT_EQ(text("Edit_max"), "2.25");
}

} // namespace
