/*
 * Checks a text that the program and the user both write: the program adds whole lines, and the
 * user may change the text in whatever way. A table of single edits pins down where typed, pasted
 * or deleted text ends up and where the cursor goes. Two small tests cover how a line is added and
 * how the lines are forgotten. Last, random runs of additions and edits go through one object,
 * whose text after each edit is compared with a plain list of the lines written so far.
 */
#include "toolkit/program_lines.h"

#include "tests/holds_in_order.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds a printer through the namespace of the type printed. QString is in the global
// one, so this has to stand outside the unnamed namespace below.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The program wrote `lines`; the user made the text `before` of them; an
// edit turned it into `edited`, leaving the cursor at `cursor`. The text
// becomes `expected`, the cursor goes to `cursorAfter`.
struct EditCase {
    // Also the test's name in GoogleTest, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QStringList lines;
    // Must hold `lines` whole, each on its own line and in order, or the test stops before the
    // edit it is about.
    const char* before;
    const char* edited;
    // Counted in `edited`, just behind what was typed or at the place of the deletion.
    qsizetype cursor;
    const char* expected;
    // Counted in `expected`: a line of 15 characters and its line break put the start of the next
    // line at 16.
    qsizetype cursorAfter;
};

// Shows a failing case by its name; GoogleTest would print the bytes of the struct otherwise.
void PrintTo(const EditCase& editCase, std::ostream* out)
{
    *out << editCase.name;
}

class UserEdit : public ::testing::TestWithParam<EditCase> {};

// The lines come first, since the object has to know them before it can keep them. The first
// userEdit only brings in the user's text around them and must change nothing; the second is the
// edit under test.
TEST_P(UserEdit, KeepsEachProgramLineWholeOnItsOwnLine)
{
    const EditCase& edit = GetParam();
    ProgramLines text;
    for (const QString& line : edit.lines)
        text.append(line);
    text.userEdit(edit.before, 0);
    // Stops here on a difference, as the edit would start from another text than the case
    // describes.
    ASSERT_EQ(text.text(), edit.before);
    // Before the check of the text, because this call is what changes it.
    EXPECT_EQ(text.userEdit(edit.edited, edit.cursor), edit.cursorAfter);
    EXPECT_EQ(text.text(), edit.expected);
}

// Both lines are 15 characters long, which the cursor positions below count on. With twoGaps the
// second line starts at 16 when nothing stands between them.
const QStringList oneGap = {"Abstand: 1.00 s"};
const QStringList twoGaps = {"Abstand: 1.00 s", "Abstand: 2.00 s"};

INSTANTIATE_TEST_SUITE_P(
    ProgramLines, UserEdit,
    ::testing::Values(
        EditCase{"TypedAtTheEndOfALineGoesOnTheNextLine", oneGap, "Abstand: 1.00 s",
                 "Abstand: 1.00 sx", 16, "Abstand: 1.00 s\nx", 17},
        EditCase{"TypedAtTheStartOfALineGoesOnTheLineBefore", oneGap, "Abstand: 1.00 s",
                 "xAbstand: 1.00 s", 1, "x\nAbstand: 1.00 s", 1},
        // The same text results from typing "A" after the line's first "A";
        // the cursor says which it was.
        EditCase{"TheCursorSaysWhereARepeatedLetterWasTyped", oneGap, "Abstand: 1.00 s",
                 "AAbstand: 1.00 s", 1, "A\nAbstand: 1.00 s", 1},
        EditCase{"TypedInsideALineGoesAfterIt", oneGap, "Abstand: 1.00 s", "Absxtand: 1.00 s", 4,
                 "Abstand: 1.00 s\nx", 17},
        EditCase{"LineBreakInsideALineGoesAfterIt", oneGap, "Abstand: 1.00 s", "Abstand:\n 1.00 s",
                 9, "Abstand: 1.00 s\n", 16},
        EditCase{"BackspaceAtTheStartOfTheLineAfterChangesNothing", oneGap, "Abstand: 1.00 s\nnote",
                 "Abstand: 1.00 snote", 15, "Abstand: 1.00 s\nnote", 16},
        EditCase{"DeleteBetweenTwoLinesChangesNothing", twoGaps, "Abstand: 1.00 s\nAbstand: 2.00 s",
                 "Abstand: 1.00 sAbstand: 2.00 s", 15, "Abstand: 1.00 s\nAbstand: 2.00 s", 16},
        EditCase{"BackspaceInALineChangesNothing", oneGap, "Abstand: 1.00 s", "Abstand: 1.0 s", 12,
                 "Abstand: 1.00 s", 15},
        EditCase{"DeletingAllLeavesTheLinesOnePerLine", twoGaps,
                 "note\nAbstand: 1.00 s\nmore\nAbstand: 2.00 s\nend", "", 0,
                 "Abstand: 1.00 s\nAbstand: 2.00 s", 0},
        EditCase{"TypingOverAllPutsTheTypedTextFirst", twoGaps,
                 "note\nAbstand: 1.00 s\nAbstand: 2.00 s", "x", 1,
                 "x\nAbstand: 1.00 s\nAbstand: 2.00 s", 1},
        EditCase{"DeletingAcrossALineTakesTheUserTextOnly", oneGap, "Abstand: 1.00 s\nnote",
                 "Abstand: te", 9, "Abstand: 1.00 s\nte", 16},
        EditCase{"PasteOverTwoLinesGoesBetweenThem", twoGaps,
                 "Abstand: 1.00 s\nnote\nAbstand: 2.00 s", "Abstand: X2.00 s", 10,
                 "Abstand: 1.00 s\nX\nAbstand: 2.00 s", 17},
        EditCase{"TextKeepingTheLinesIsTakenAsItIs", twoGaps, "Abstand: 1.00 s\nAbstand: 2.00 s",
                 "Abstand: 1.00 s\nAbstand: 2.00 s\nAbstand: 2.00 s", 47,
                 "Abstand: 1.00 s\nAbstand: 2.00 s\nAbstand: 2.00 s", 47},
        EditCase{"TheUserTextMayBeAnything", {}, "", "x\n\ny", 4, "x\n\ny", 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct AppendCase {
    const char* before;
    bool newLine;
};

// The return value says whether a line break was added: "note" becomes "note", a break and the
// line, while "note" with a break at its end takes the line as it is.
TEST(ProgramLines, AppendTakesAnEmptyLastLineOrStartsANewOne)
{
    const AppendCase cases[] = {{"", false}, {"note", true}, {"note\n", false}};
    for (const auto& [before, newLine] : cases) {
        ProgramLines text;
        text.userEdit(before, 0);
        EXPECT_EQ(text.append("Abstand: 1.00 s"), newLine) << before;
        EXPECT_EQ(text.text(), QString(before) + (newLine ? "\n" : "") + "Abstand: 1.00 s");
    }
}

// If the line were still known, typing "x" over everything would bring it back below the "x", as
// in TypingOverAllPutsTheTypedTextFirst.
TEST(ProgramLines, ClearForgetsTheLines)
{
    ProgramLines text;
    text.append("Abstand: 1.00 s");
    text.clear();
    EXPECT_EQ(text.text(), "");
    text.userEdit("x", 1);
    EXPECT_EQ(text.text(), "x");
}

// How often each character occurs in `text`.
std::vector<int> characterCounts(const QString& text)
{
    // Indexed by character code, so the texts must stay below 128; the property below makes them
    // of "a", "b" and line breaks.
    std::vector<int> counts(128);
    for (QChar c : text)
        ++counts[c.unicode()];
    return counts;
}

// Compares how often characters occur, not where: "ab" is contained in "b" and "a" on two lines.
bool containsAll(const QString& text, const QString& part)
{
    const std::vector<int> have = characterCounts(text);
    const std::vector<int> need = characterCounts(part);
    return std::equal(need.begin(), need.end(), have.begin(),
                      [](int needed, int had) { return needed <= had; });
}

// Lines and edits from few letters, so that the user's text often looks like
// the program's and a difference can be read in several ways.
QString fromLetters(const std::string& letters)
{
    return QString::fromStdString(letters);
}

RC_GTEST_PROP(ProgramLines, AnyEditKeepsTheLinesAndLosesNoUserText, ())
{
    ProgramLines text;
    QStringList written;
    // The upper bound is excluded: 1 to 29 steps.
    const int steps = *rc::gen::inRange(1, 30);
    for (int step = 0; step < steps; ++step) {
        // One step in four, on average, is the program's; the others are the user's.
        if (*rc::gen::inRange(0, 4) == 0) {
            // One to three letters, so a line is never empty and holds no line break.
            const QString line = fromLetters(*rc::gen::container<std::string>(
                *rc::gen::inRange(1, 4), rc::gen::element('a', 'b')));
            text.append(line);
            written.append(line);
            continue;
        }
        const QString before = text.text();
        // Replaces the characters from `from` up to `to` by up to two typed ones. Both may equal
        // the size, which gives typing at the end, and equal ends give a plain insertion.
        const auto from = *rc::gen::inRange<qsizetype>(0, before.size() + 1);
        const auto to = *rc::gen::inRange<qsizetype>(from, before.size() + 1);
        const QString typed = fromLetters(*rc::gen::container<std::string>(
            *rc::gen::inRange(0, 3), rc::gen::element('a', 'b', '\n')));
        const QString edited = before.left(from) + typed + before.mid(to);
        const qsizetype cursor = text.userEdit(edited, from + typed.size());
        const QString& after = text.text();

        RC_ASSERT(holdsInOrder(after, written));
        // What is left of a damaged program line counts as well, so no character the edit left may
        // vanish.
        RC_ASSERT(containsAll(after, edited));
        RC_ASSERT(0 <= cursor && cursor <= after.size());
        // An edit that leaves the lines in place must not be touched up.
        if (holdsInOrder(edited, written))
            RC_ASSERT(after == edited);
    }
}

} // namespace
