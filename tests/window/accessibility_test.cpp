#include "form1_fixture.h"

#include <QAccessible>

#include <algorithm>
#include <vector>

namespace {

// What Qt's accessibility layer passes on to a screen reader. The layer is
// awake only on a platform with a screen-reader bus, so these tests run in a
// desktop session of their own (desktop_session.sh), not on "offscreen".
class AccessibilityTest : public Form1Test {
  protected:
    void SetUp() override
    {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }))
            << "Qt's accessibility layer is off: no screen-reader bus in this session";
        inserted.clear();
        said.clear();
        previous = QAccessible::installUpdateHandler(&hear);
    }
    void TearDown() override { QAccessible::installUpdateHandler(previous); }

    struct Insertion {
        QObject* object;
        int position;
        QString text;
    };

    static void hear(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::TextInserted) {
            const auto* insertion = static_cast<QAccessibleTextInsertEvent*>(event);
            inserted.push_back(
                {event->object(), insertion->changePosition(), insertion->textInserted()});
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            said.push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
#else
        // Before Qt 6.8: a notification that shows, which screen readers present.
        if (event->type() == QAccessible::ObjectShow &&
            event->accessibleInterface()->role() == QAccessible::Notification)
            said.push_back(event->accessibleInterface()->text(QAccessible::Name));
#endif
    }

    static inline std::vector<Insertion> inserted;
    // What a screen reader says at once, wherever the focus is.
    static inline QStringList said;
    QAccessible::UpdateHandler previous = nullptr;
};

TEST_F(AccessibilityTest, NewGapLineReachesItAsInsertedText)
{
    QObject* display = widget("Memo_anzeige");
    record({2000});
    click("Button_Ereignis", 3000);
    ASSERT_EQ(memo(), "Abstand: 2.00 s\nAbstand: 3.00 s");
    const auto last = std::find_if(inserted.rbegin(), inserted.rend(),
                                   [display](const Insertion& i) { return i.object == display; });
    ASSERT_NE(last, inserted.rend()) << "no text inserted into the display";
    EXPECT_EQ(last->text.toStdString(), "Abstand: 3.00 s");
    EXPECT_EQ(last->position, memo().indexOf("Abstand: 3.00 s"));
}

// Each result, said as it shows, with the focus left on "Ereignis".
TEST_F(AccessibilityTest, ResultsAreSaidAsTheyShow)
{
    click("Button_Ereignis");
    click("Button1");
    EXPECT_EQ(said, QStringList{"Tabelle: keine Abstände"});
    click("Button_Ereignis", 2000);
    click("Button_stabw");
    click("Button_Ereignis", 3000);
    click("Button_Ereignis", 39'000);
    click("Button_stabw");
    click("Button1");
    EXPECT_EQ(said, (QStringList{
                        "Tabelle: keine Abstände",
                        "Abstand: 2.00 s",
                        "Standardabw. leer, Minimum 2.00, Maximum 2.00",
                        "Abstand: 3.00 s",
                        "Abstand: 39.00 s",
                        "Standardabw. 21.08, Minimum 2.00, Maximum 39.00",
                        "Tabelle, Intervall 2 .. 4 s :2, Intervall 38 .. maximum s :1",
                    }));
    EXPECT_EQ(window()->focusWidget(), widget("Button_Ereignis"));
}

} // namespace
