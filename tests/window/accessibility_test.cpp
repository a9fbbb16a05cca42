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
    }

    static inline std::vector<Insertion> inserted;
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

} // namespace
