#include "measurement/number_text.h"
#include "toolkit/application.h"
#include "toolkit/clock.h"
#include "window/Vovarazoruruzudevi.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The form under a clock the test moves, shown and active like a new window.
// Presses are stamped the way an X server stamps them: the monotonic
// millisecond, cut to 32 bits.
class Form1Test : public ::testing::Test {
  protected:
    Form1Test()
    {
        systemClocks = std::exchange(ReadClocks, [this] {
            return TClockReading{now * 1'000'000, (now + suspendedMs) * 1'000'000 + 400'000};
        });
    }
    ~Form1Test() override { ReadClocks = systemClocks; }

    // Buttons and windows in different colours, so that the form shows which one it takes.
    static void SetUpTestSuite()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
        palette.setColor(QPalette::Window, Qt::white);
        QApplication::setPalette(palette);
    }

    void SetUp() override
    {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QWidget* window() const { return form.Widget(); }

    template <class W = QWidget>
    W* widget(const char* name) const
    {
        W* found = window()->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::uint32_t stamp() const { return static_cast<std::uint32_t>(now); }

    // Button 1 goes down now and up after the hold, at `releaseAt` in the button.
    void mousePress(const char* button, std::int64_t holdMs = 0, QPoint releaseAt = {})
    {
        QWidget* target = widget(button);
        const QPointF inside = target->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, inside, target->mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(stamp());
        QApplication::sendEvent(target, &press);
        now += holdMs;
        const QPointF at = releaseAt.isNull() ? inside : QPointF(releaseAt);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(stamp());
        QApplication::sendEvent(target, &release);
    }

    // A key event to the focused control, stamped now.
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", autoRepeat);
        event.setTimestamp(stamp());
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    void keyPress(Qt::Key key, std::int64_t holdMs)
    {
        sendKey(QEvent::KeyPress, key);
        now += holdMs;
        sendKey(QEvent::KeyRelease, key);
    }

    void click(const char* button, std::int64_t afterMs = 0)
    {
        now += afterMs;
        mousePress(button);
    }

    // Starts the measurement, then one press of "Ereignis" per gap.
    void record(std::initializer_list<std::int64_t> gapsMs)
    {
        click("Button_Ereignis");
        for (auto gap : gapsMs)
            click("Button_Ereignis", gap);
    }

    // A key release waits a moment for a press that would make it an
    // auto-repeat; lets that moment pass.
    bool memoBecomes(const QString& expected) const
    {
        return QTest::qWaitFor([&] { return memo() == expected; }, 1000);
    }

    QString memo() const { return widget<QPlainTextEdit>("Memo_anzeige")->toPlainText(); }
    QString text(const char* edit) const { return widget<QLineEdit>(edit)->text(); }
    QString focused() const { return QApplication::focusWidget()->objectName(); }

    // Near a wrap of the 32-bit stamps, after a suspend of a week.
    std::int64_t now = 3 * (std::int64_t{1} << 32) - 20'000;
    const std::int64_t suspendedMs = 7 * 86'400'000;
    std::function<TClockReading()> systemClocks;
    TForm1 form;
};

using Form1Design = Form1Test;

struct ControlRow {
    const char* name;
    const char* kind;
    QRect geometry;
    const char* caption;
    int fontPixels;
    bool bold;
};

// The screen's text size: 96 pixels per inch unless the test run sets another.
double expectedScale()
{
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

int device(int designPixels)
{
    return static_cast<int>(std::lround(designPixels * expectedScale()));
}

TEST_F(Form1Design, ControlsAsDesigned)
{
    const ControlRow rows[] = {
        {"Button_Ereignis", "QPushButton", {32, 24, 169, 57}, "Ereignis", 11, false},
        {"Button_ende", "QPushButton", {520, 384, 145, 49}, "ENDE", 11, false},
        {"Memo_anzeige", "QPlainTextEdit", {400, 16, 281, 345}, "", 11, false},
        {"Edit_mw", "QLineEdit", {160, 120, 169, 28}, "", 16, false},
        {"Button_stabw", "QPushButton", {40, 160, 169, 33}, "Statistik", 19, false},
        {"Edit_stabw", "QLineEdit", {160, 208, 169, 28}, "", 16, true},
        {"Edit_min", "QLineEdit", {160, 248, 169, 28}, "", 16, true},
        {"Edit_max", "QLineEdit", {160, 288, 169, 28}, "", 16, true},
        {"Button1", "QPushButton", {40, 336, 177, 33}, "Tabelle", 19, false},
        {"Label1", "QLabel", {40, 120, 89, 24}, "Mittelwert", 19, true},
        {"Label2", "QLabel", {40, 216, 112, 20}, "Standardabw.", 16, true},
        {"Label3", "QLabel", {40, 256, 71, 20}, "Minimum", 16, true},
        {"Label4", "QLabel", {40, 296, 75, 20}, "Maximum", 16, true},
    };
    const qreal ratio = window()->devicePixelRatioF();
    const auto onScreen = [ratio](int logical) {
        return static_cast<int>(std::lround(logical * ratio));
    };

    EXPECT_EQ(window()->windowTitle(), "Form1");
    EXPECT_EQ(onScreen(window()->width()), device(688));
    EXPECT_EQ(onScreen(window()->height()), device(446));
    // clBtnFace: the button colour, which the tests' palette sets apart from the window colour.
    const QString buttonFace = QApplication::palette().color(QPalette::Button).name();
    ASSERT_NE(buttonFace, QApplication::palette().color(QPalette::Window).name());
    EXPECT_EQ(window()->grab().toImage().pixelColor(2, 2).name().toStdString(),
              buttonFace.toStdString());

    QStringList names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = widget(row.name);
        ASSERT_NE(w, nullptr);
        names << w->objectName();
        EXPECT_STREQ(w->metaObject()->className(), row.kind);
        EXPECT_EQ(onScreen(w->x()), device(row.geometry.x()));
        EXPECT_EQ(onScreen(w->y()), device(row.geometry.y()));
        const QFontInfo font(w->font());
        EXPECT_EQ(onScreen(font.pixelSize()), device(row.fontPixels));
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_EQ(font.family(), "Liberation Sans");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Labels take the width of their caption, and never clip it.
            EXPECT_EQ(label->text(), row.caption);
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_LE(label->geometry().right(),
                      widget(label->buddy()->objectName().toUtf8())->x());
            continue;
        }
        EXPECT_EQ(onScreen(w->width()), device(row.geometry.width()));
        EXPECT_EQ(onScreen(w->height()), device(row.geometry.height()));
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), row.caption);
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
        }
    }
    QStringList children;
    for (QWidget* child : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        children << child->objectName();
    EXPECT_EQ(children, names);
}

// The labels name the four fields; the display has a name of its own.
TEST_F(Form1Test, EachFieldHasAnAccessibleName)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"Edit_mw", "Mittelwert"},       {"Edit_stabw", "Standardabw."},
        {"Edit_min", "Minimum"},         {"Edit_max", "Maximum"},
        {"Button_Ereignis", "Ereignis"}, {"Memo_anzeige", "Anzeige der Abstände"},
    };
    for (const auto& [name, accessibleName] : pairs) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget(name));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), accessibleName) << name;
    }
}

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

TEST_F(Form1Test, StartsEmptyWithTheFocusOnEreignis)
{
    EXPECT_EQ(focused(), "Button_Ereignis");
    EXPECT_EQ(memo(), "");
    for (const char* edit : {"Edit_mw", "Edit_stabw", "Edit_min", "Edit_max"})
        EXPECT_EQ(text(edit), "") << edit;
}

TEST_F(Form1Test, TabWalksTheDesignedOrder)
{
    const QStringList order = {"Button_ende",  "Memo_anzeige", "Edit_mw",
                               "Button_stabw", "Edit_stabw",   "Edit_min",
                               "Edit_max",     "Button1",      "Button_Ereignis"};
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    EXPECT_EQ(visited, order);
    EXPECT_EQ(memo(), "") << "Tab in the memo moves on, it types nothing";
}

// QTest's key events carry no stamp, so they are timed when they arrive.
TEST_F(Form1Test, SpaceAndEnterPressTheFocusedButton)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(memo(), "") << "the first press only starts";
    now += 1500;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    now += 2500;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    now += 1000;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(memo(), "Abstand: 1.50 s\nAbstand: 2.50 s\nAbstand: 1.00 s");
    EXPECT_EQ(text("Edit_mw"), "1.67");
}

TEST_F(Form1Test, EreignisShowsEachGapAndTheMean)
{
    click("Button_Ereignis");
    EXPECT_EQ(memo(), "");
    EXPECT_EQ(text("Edit_mw"), "");
    const std::tuple<std::int64_t, const char*, const char*> presses[] = {
        {2000, "Abstand: 2.00 s", "2.00"}, {4000, "Abstand: 4.00 s", "3.00"},
        {9000, "Abstand: 9.00 s", "5.00"}, {3517, "Abstand: 3.52 s", "4.63"},
        {0, "Abstand: 0.00 s", "3.70"},
    };
    QStringList lines;
    for (const auto& [gapMs, line, mean] : presses) {
        click("Button_Ereignis", gapMs);
        lines << line;
        EXPECT_EQ(memo(), lines.join('\n'));
        EXPECT_EQ(text("Edit_mw"), mean);
    }
}

QString gapLine(std::int64_t ms)
{
    return QString("Abstand: %1 s").arg(static_cast<double>(ms) / 1000.0, 0, 'f', 2);
}

// An event is timed at its press: how long a key or the mouse button is held,
// and whether the click comes on the press or on the release, change no gap.
TEST_F(Form1Test, GapsRunFromPressToPress)
{
    enum Input { Mouse, Space, Return, KeypadEnter };
    const struct {
        Input input;
        std::int64_t afterMs;
        std::int64_t holdMs;
    } presses[] = {
        {Mouse, 0, 250},    {Space, 1500, 50},        {Mouse, 2000, 240},
        {Space, 900, 3000}, {Return, 3510, 120},      {Space, 40, 20},
        {Mouse, 30, 10},    {KeypadEnter, 20'000, 8}, {Mouse, 10, 60},
    };
    QStringList lines;
    std::int64_t lastPress = now;
    for (const auto& press : presses) {
        now = lastPress + press.afterMs;
        if (press.afterMs > 0)
            lines << gapLine(press.afterMs);
        lastPress = now;
        switch (press.input) {
        case Mouse:
            mousePress("Button_Ereignis", press.holdMs);
            break;
        case Space:
            keyPress(Qt::Key_Space, press.holdMs);
            break;
        case Return:
            keyPress(Qt::Key_Return, press.holdMs);
            break;
        case KeypadEnter:
            keyPress(Qt::Key_Enter, press.holdMs);
            break;
        }
    }
    EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
    EXPECT_EQ(text("Edit_mw"), "3.50");
}

// A press that the mouse drags off the button and releases elsewhere is no
// event: the next gap runs from the last press that was one.
TEST_F(Form1Test, PressDraggedOffRecordsNothing)
{
    click("Button_Ereignis");
    now += 1000;
    mousePress("Button_Ereignis", 300, {-20, -20});
    EXPECT_EQ(memo(), "");
    click("Button_Ereignis", 1200);
    EXPECT_EQ(memo(), "Abstand: 2.50 s");
}

// A held key makes one event, whichever way the display server repeats it;
// a new press right after its release makes another.
TEST_F(Form1Test, HeldKeyRecordsOnePress)
{
    enum Repeat { Marked, PressesOnly, UnmarkedPairs };
    click("Button_Ereignis");
    std::int64_t lastPress = now;
    QStringList lines;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const Repeat repeat : {Marked, PressesOnly, UnmarkedPairs}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", repeat " << repeat);
            now += 1000;
            lines << gapLine(now - lastPress);
            lastPress = now;
            sendKey(QEvent::KeyPress, key);
            for (int i = 0; i < 30; ++i) {
                now += 33;
                if (repeat != PressesOnly)
                    sendKey(QEvent::KeyRelease, key, repeat == Marked);
                sendKey(QEvent::KeyPress, key, repeat == Marked);
            }
            now += 100;
            sendKey(QEvent::KeyRelease, key);
            EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
        }
    }
    now += 60;
    lines << gapLine(now - lastPress);
    keyPress(Qt::Key_Space, 80);
    EXPECT_TRUE(memoBecomes(lines.join('\n'))) << memo().toStdString();
}

// Keys that go down elsewhere, or before the window had the focus, are not
// seen going down here; their repeats still make no event.
TEST_F(Form1Test, RepeatsOfAKeyHeldAcrossAFocusChange)
{
    click("Button_Ereignis");
    now += 1000;
    sendKey(QEvent::KeyPress, Qt::Key_Return);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget("Button_Ereignis"), &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget("Button_Ereignis"), &in);
    for (int i = 0; i < 10; ++i) {
        now += 33;
        sendKey(QEvent::KeyPress, Qt::Key_Return, true);
    }
    EXPECT_EQ(memo(), "Abstand: 1.00 s");
}

TEST_F(Form1Test, TabelleReplacesTheMemo)
{
    record({1000, 2600, 40'000});
    click("Button1");
    click("Button1");
    const QStringList lines = memo().split('\n');
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "Intervall 0 .. 2 s :1");
    EXPECT_EQ(lines[1], "Intervall 2 .. 4 s :1");
    EXPECT_EQ(lines[18], "Intervall 36 .. 38 s :0");
    EXPECT_EQ(lines[19], "Intervall 38 .. maximum s :1");
    click("Button_Ereignis", 1000);
    EXPECT_TRUE(memo().endsWith("Intervall 38 .. maximum s :1\nAbstand: 1.00 s"));
    click("Button1");
    EXPECT_EQ(memo().split('\n').size(), 20);
    EXPECT_TRUE(memo().startsWith("Intervall 0 .. 2 s :2\n"));
}

TEST_F(Form1Test, TabelleBeforeAnyEvent)
{
    click("Button1");
    const QStringList lines = memo().split('\n');
    ASSERT_EQ(lines.size(), 20);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(" s :0")) << line.toStdString();
}

TEST_F(Form1Test, StatistikFillsOnlyItsThreeFields)
{
    record({2000, 4000, 9000});
    const QString memoBefore = memo();
    click("Button_stabw");
    EXPECT_EQ(text("Edit_stabw"), "3.61");
    EXPECT_EQ(text("Edit_min"), "2.00");
    EXPECT_EQ(text("Edit_max"), "9.00");
    EXPECT_EQ(text("Edit_mw"), "5.00");
    EXPECT_EQ(memo(), memoBefore);
}

TEST_F(Form1Test, StatistikWithFewGaps)
{
    click("Button_stabw");
    for (const char* edit : {"Edit_stabw", "Edit_min", "Edit_max"})
        EXPECT_EQ(text(edit), "") << edit;
    record({3517});
    click("Button_stabw");
    EXPECT_EQ(text("Edit_stabw"), "");
    EXPECT_EQ(text("Edit_min"), "3.52");
    EXPECT_EQ(text("Edit_max"), "3.52");
}

// Whatever a user types stays until the program replaces it and changes no result.
TEST_F(Form1Test, TypingChangesNoResult)
{
    click("Button_Ereignis");
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "Notiz");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(widget("Edit_mw"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "999");
    QTest::mouseClick(widget("Edit_min"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "-1");
    EXPECT_EQ(text("Edit_min"), "-1");

    click("Button_Ereignis", 2000);
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), " mehr");
    click("Button_Ereignis", 4000);
    EXPECT_EQ(memo(), "Notiz\nAbstand: 2.00 s mehr\nAbstand: 4.00 s");
    EXPECT_EQ(text("Edit_mw"), "3.00");
    click("Button_stabw");
    EXPECT_EQ(text("Edit_min"), "2.00");
    EXPECT_EQ(text("Edit_stabw"), "1.41");
}

TEST_F(Form1Test, NewestLineStaysInView)
{
    click("Button_Ereignis");
    for (int i = 0; i < 300; ++i)
        click("Button_Ereignis", 1000);
    // Qt lays the text out and shows or hides the scroll bars in its event loop.
    QApplication::processEvents();
    const auto* memoWidget = widget<QPlainTextEdit>("Memo_anzeige");
    const QScrollBar* scrollBar = memoWidget->verticalScrollBar();
    EXPECT_GT(scrollBar->maximum(), 0);
    EXPECT_EQ(scrollBar->value(), scrollBar->maximum());
    EXPECT_FALSE(scrollBar->isVisible());
}

// A line wider than the display breaks between words; the display never
// scrolls sideways.
TEST_F(Form1Test, LongLinesWrapAtWords)
{
    auto* memoWidget = widget<QPlainTextEdit>("Memo_anzeige");
    QTest::mouseClick(memoWidget, Qt::LeftButton);
    const QString note = "Notiz: ab hier Stau auf der Gegenfahrbahn, die folgenden Abstaende "
                         "sind kuerzer als sonst und nur bedingt vergleichbar";
    QTest::keyClicks(QApplication::focusWidget(), note);
    QApplication::processEvents();

    const QTextLayout* layout = memoWidget->document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 1);
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        EXPECT_EQ(note.at(line.textStart() + line.textLength() - 1), ' ')
            << note.mid(line.textStart(), line.textLength()).toStdString();
    }
    EXPECT_EQ(memoWidget->horizontalScrollBar()->maximum(), 0);
}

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

// Runs the event loop until it ends, or fails after a generous while.
int runEventLoop()
{
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(-1); });
    return QApplication::exec();
}

TEST_F(Form1Test, EndeEndsTheEventLoop)
{
    QTimer::singleShot(0, [this] { click("Button_ende"); });
    EXPECT_EQ(runEventLoop(), 0);
}

TEST_F(Form1Test, ClosingTheWindowEndsTheEventLoop)
{
    QTimer::singleShot(0, [this] { window()->close(); });
    EXPECT_EQ(runEventLoop(), 0);
}

// The tests own the QApplication, so that it ends before the program's statics.
class QtEnvironment : public ::testing::Environment {
    void SetUp() override
    {
        application = std::make_unique<QApplication>(argc, argv);
        Application.Initialize();
        Application.FollowDecimalSeparator(SetDecimalSeparator);
    }
    void TearDown() override { application.reset(); }

    int argc = 1;
    char name[13] = "window_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
