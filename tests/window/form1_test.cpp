#include "form1_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The design on a screen of some text size: lengths in the window's logical
// pixels become lengths on screen.
class Form1Design : public Form1Test {
  protected:
    int onScreen(int logical) const
    {
        return static_cast<int>(std::lround(logical * window()->devicePixelRatioF()));
    }
};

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
        // Where it is installed; Form1Design.WithoutLiberationSans runs without it.
        if (QFontDatabase::hasFamily("Liberation Sans")) {
            EXPECT_EQ(font.family(), "Liberation Sans");
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Labels take the size their caption asks for, in any font, and never clip it.
            EXPECT_EQ(label->text(), row.caption);
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
            // The fallback face may be wider than the design leaves room for.
            if (QFontDatabase::hasFamily("Liberation Sans")) {
                EXPECT_LE(label->geometry().right(),
                          widget(label->buddy()->objectName().toUtf8())->x());
            }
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

// The controls keep their designed places at any size, so the window refuses
// to be smaller than the design, which would hide some of them; larger it may be.
TEST_F(Form1Design, RefusesASizeBelowTheDesign)
{
    const struct {
        QSize asked;
        QSize given;
    } cases[] = {
        {{50, 30}, {688, 446}},   {{687, 446}, {688, 446}}, {{688, 445}, {688, 446}},
        {{300, 700}, {688, 700}}, {{900, 600}, {900, 600}}, {{1600, 1000}, {1600, 1000}},
    };
    QWidget* ende = widget("Button_ende");
    for (const auto& [asked, given] : cases) {
        SCOPED_TRACE(testing::Message() << asked.width() << "x" << asked.height());
        window()->resize(asked);
        EXPECT_EQ(onScreen(window()->width()), device(given.width()));
        EXPECT_EQ(onScreen(window()->height()), device(given.height()));
        EXPECT_EQ(onScreen(ende->x()), device(520));
        EXPECT_EQ(onScreen(ende->y()), device(384));
    }
}

// The title bar, the task switcher and the application menu each draw the
// icon at a size of their own; each size is a picture, not an empty square.
TEST_F(Form1Test, IconComesAtTheSizesWindowManagersDraw)
{
    const QIcon icon = window()->windowIcon();
    QList<int> sizes;
    for (const QSize size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes << size.width();
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_GT(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 0) << size.width();
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<int>({16, 24, 32, 48, 64, 128}));
}

// The rows of a widget's picture that hold ink darker than mid-grey.
std::pair<int, int> inkRows(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int first = -1, last = -1;
    // Inside the frame, which is darker too.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The four fields, regular and bold, show a number at one height, in the
// middle of the field.
TEST_F(Form1Design, FieldsShowTheirTextAlike)
{
    std::optional<std::pair<int, int>> mean;
    for (const char* name : {"Edit_mw", "Edit_stabw", "Edit_min", "Edit_max"}) {
        SCOPED_TRACE(name);
        auto* field = widget<QLineEdit>(name);
        field->setText("352");
        const auto [top, bottom] = inkRows(field);
        const int height = field->grab().height();
        ASSERT_GE(top, 0);
        // Digits stand on the baseline, above the descent: a little high.
        EXPECT_NEAR(top, height - 1 - bottom,
                    field->fontMetrics().descent() * height / field->height() + 2);
        if (!mean)
            mean = {top, bottom};
        EXPECT_NEAR(top, mean->first, 1);
        EXPECT_NEAR(bottom, mean->second, 1);
    }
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

// Texts undefined for the gaps so far empty their fields, whatever a user typed there.
TEST_F(Form1Test, StatistikWithFewGaps)
{
    const auto typeIntoTheFields = [this] {
        for (const char* edit : {"Edit_stabw", "Edit_min", "Edit_max"}) {
            QTest::mouseClick(widget(edit), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), "getippt");
        }
    };
    typeIntoTheFields();
    click("Button_stabw");
    for (const char* edit : {"Edit_stabw", "Edit_min", "Edit_max"})
        EXPECT_EQ(text(edit), "") << edit;
    record({3517});
    typeIntoTheFields();
    click("Button_stabw");
    EXPECT_EQ(text("Edit_stabw"), "");
    EXPECT_EQ(text("Edit_min"), "3.52");
    EXPECT_EQ(text("Edit_max"), "3.52");
}

// Whatever a user types stays until the program replaces it and changes no
// result; typed at the end of a gap line it goes on a line of its own.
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
    EXPECT_EQ(memo(), "Notiz\nAbstand: 2.00 s\n mehr\nAbstand: 4.00 s");
    EXPECT_EQ(text("Edit_mw"), "3.00");
    click("Button_stabw");
    EXPECT_EQ(text("Edit_min"), "2.00");
    EXPECT_EQ(text("Edit_stabw"), "1.41");
}

// Ctrl+Z takes back the user's typing since the program's latest line, and
// nothing before that line: not the earlier typing, not the line. Ctrl+Shift+Z
// puts the typing back. Each is pressed until the memo no longer changes.
struct UndoCase {
    const char* name;
    std::int64_t gapBeforeMs; // a gap line in the memo before the first typing, or none
    const char* typedBefore;  // at the end of the memo, before the next gap line
    const char* typedAfter;   // at the end of the memo, after that line
    const char* undone;       // the memo after Ctrl+Z
};

void PrintTo(const UndoCase& undoCase, std::ostream* out)
{
    *out << undoCase.name;
}

class UndoTest : public Form1Test, public ::testing::WithParamInterface<UndoCase> {
  protected:
    void typeAtTheEnd(const char* typed)
    {
        QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    void keyInMemo(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        auto* memoWidget = widget("Memo_anzeige");
        QTest::mouseClick(memoWidget, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(memoWidget, key, modifiers);
    }
};

TEST_P(UndoTest, UndoesTheUserEditSinceTheLatestLineOnly)
{
    const auto& [name, gapBeforeMs, typedBefore, typedAfter, undone] = GetParam();
    click("Button_Ereignis");
    if (gapBeforeMs > 0)
        click("Button_Ereignis", gapBeforeMs);
    typeAtTheEnd(typedBefore);
    click("Button_Ereignis", 2000);
    typeAtTheEnd(typedAfter);
    const QString edited = memo();

    keyInMemo(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo().toStdString(), undone);
    keyInMemo(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo().toStdString(), edited.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Form1Test, UndoTest,
                         ::testing::Values(UndoCase{"TypedBeforeTheLatestLineStays", 0, "Notiz", "",
                                                    "Notiz\nAbstand: 2.00 s"},
                                           UndoCase{"TypedOnBothSidesOfALine", 1000, " ok", " gut",
                                                    "Abstand: 1.00 s\n ok\nAbstand: 2.00 s"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table replaces the memo for good: neither it nor the text it replaced
// can be undone.
TEST_F(Form1Test, TabelleCannotBeUndone)
{
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "Notiz");
    record({2000});
    click("Button1");
    const QString table = memo();
    QTest::mouseClick(widget("Memo_anzeige"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo(), table);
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

// Qt's own texts, such as those of the display's context menu, are in the
// user's language: German where the locale is, English in C.
TEST_F(Form1Test, ContextMenuInTheUsersLanguage)
{
    // A value field's menu, the field's own, reads as Qt's for its text fields;
    // its paste is there whatever the clipboard holds, which it does not ask.
    QLineEdit* field = widget<QLineEdit>("Edit_stabw");
    field->setText("3,61");
    field->setSelection(0, 1);
    QContextMenuEvent request(QContextMenuEvent::Mouse, field->rect().center(),
                              field->mapToGlobal(field->rect().center()));
    QApplication::sendEvent(field, &request);
    const std::unique_ptr<QMenu> own(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    ASSERT_TRUE(own);
    QLineEdit plain("3,61");
    plain.setSelection(0, 1);
    QApplication::clipboard()->setText("x");
    const std::unique_ptr<QMenu> qts(plain.createStandardContextMenu());
    const auto entries = [](const QMenu& menu) {
        QStringList all;
        for (const QAction* entry : menu.actions())
            all.append(entry->text() + (entry->isEnabled() ? "" : " (off)"));
        return all.join('\n');
    };
    EXPECT_EQ(entries(*own), entries(*qts));

    const std::unique_ptr<QMenu> menu(
        widget<QPlainTextEdit>("Memo_anzeige")->createStandardContextMenu());
    const bool german = QLocale().language() == QLocale::German;
    // The entry's text, then its shortcut after a tab.
    EXPECT_EQ(menu->actions().front()->text(),
              QString(german ? "&Rückgängig\tStrg+Z" : "&Undo\tCtrl+Z"));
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

} // namespace
