#include "toolkit/memo/program_lines.h"

#include "whole_text_lines.h"

#include "tests/holds_in_order.h"
#include "tests/qstring_print.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The user's edit that left the text `edited`, the cursor at `cursor`.
qsizetype userEdit(ProgramLines& field, const QString& edited, qsizetype cursor)
{
    return field.userEdit(difference(field.text(), edited, cursor), cursor);
}

// The program wrote `lines`; the user made the text `before` of them; an
// edit turned it into `edited`, leaving the cursor at `cursor`. The text
// becomes `expected`, the cursor goes to `cursorAfter`.
struct EditCase {
    const char* name;
    QStringList lines;
    const char* before;
    const char* edited;
    qsizetype cursor;
    const char* expected;
    qsizetype cursorAfter;
};

void PrintTo(const EditCase& editCase, std::ostream* out)
{
    *out << editCase.name;
}

class UserEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(UserEdit, KeepsEachProgramLineWholeOnItsOwnLine)
{
    const EditCase& edit = GetParam();
    ProgramLines field;
    for (const QString& line : edit.lines)
        field.append(line);
    userEdit(field, edit.before, 0);
    ASSERT_EQ(field.text(), edit.before);
    EXPECT_EQ(userEdit(field, edit.edited, edit.cursor), edit.cursorAfter);
    EXPECT_EQ(field.text(), edit.expected);
}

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
        // A copy of the lines pasted right after the last or right before
        // the first does not stand in for it: the line stays, the copy goes
        // on lines of its own.
        EditCase{"CopyPastedAtTheEndOfTheLastLineGoesAfterIt", twoGaps,
                 "Abstand: 1.00 s\nAbstand: 2.00 s",
                 "Abstand: 1.00 s\nAbstand: 2.00 sAbstand: 1.00 s\nAbstand: 2.00 s", 62,
                 "Abstand: 1.00 s\nAbstand: 2.00 s\nAbstand: 1.00 s\nAbstand: 2.00 s", 63},
        EditCase{"CopyPastedAtTheStartOfTheFirstLineGoesBeforeIt", oneGap, "Abstand: 1.00 s",
                 "Abstand: 1.00 s\nxAbstand: 1.00 s", 17, "Abstand: 1.00 s\nx\nAbstand: 1.00 s", 17},
        EditCase{"TheUserTextMayBeAnything", {}, "", "x\n\ny", 4, "x\n\ny", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's lines `from` to `to` of `text` (counted from 0, `to` included)
// replaced by `lines`: where they start and end in the text, and the text.
struct LinesEdit {
    qsizetype from;
    qsizetype to;
    QString edited;
};

LinesEdit replacingLines(const QString& text, qsizetype from, qsizetype to, const QString& lines)
{
    const QStringList all = text.split('\n');
    const QStringList kept = all.mid(0, from) + QStringList{lines} + all.mid(to + 1);
    const qsizetype start = all.mid(0, from).join('\n').size() + (from > 0 ? 1 : 0);
    const qsizetype end = all.mid(0, to + 1).join('\n').size();
    return {start, end, kept.join('\n')};
}

// The program wrote `lines`; the user made the text `before` of them; then
// replaced the lines `from` to `to` by `typed`, which takes time that grows
// with the text only where `wholeText`.
struct LinesCase {
    const char* name;
    QStringList lines;
    const char* before;
    qsizetype from;
    qsizetype to;
    const char* typed;
    bool wholeText;
};

void PrintTo(const LinesCase& linesCase, std::ostream* out)
{
    *out << linesCase.name;
}

class ReplaceUserLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReplaceUserLines, TakesTheLinesAsTheWholeTextWouldOrLeavesThem)
{
    const LinesCase& edit = GetParam();
    ProgramLines field;
    for (const QString& line : edit.lines)
        field.append(line);
    userEdit(field, edit.before, 0);
    ASSERT_EQ(field.text(), edit.before);
    const LinesEdit lines = replacingLines(edit.before, edit.from, edit.to, edit.typed);
    ProgramLines wholeText = field;
    userEdit(wholeText, lines.edited, lines.from + QString(edit.typed).size());

    EXPECT_EQ(field.replaceUserLines(lines.from, lines.to, edit.typed), !edit.wholeText);
    if (edit.wholeText)
        EXPECT_EQ(field.text(), edit.before);
    else
        EXPECT_EQ(field, wholeText);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramLines, ReplaceUserLines,
    ::testing::Values(
        LinesCase{"TypedAfterTheLastLine", twoGaps, "Abstand: 1.00 s\nAbstand: 2.00 s\nnot", 2, 2,
                  "note", false},
        LinesCase{"TypedBetweenTwoLines", twoGaps, "Abstand: 1.00 s\n\nAbstand: 2.00 s", 1, 1,
                  "a\nb", false},
        LinesCase{"TypedBeforeTheFirstLine", twoGaps, "\nAbstand: 1.00 s\nAbstand: 2.00 s", 0, 0,
                  "x", false},
        LinesCase{"LinesRemovedBetweenTwoLines", twoGaps,
                  "Abstand: 1.00 s\na\nb\nAbstand: 2.00 s", 1, 2, "", false},
        LinesCase{"TypedIntoAProgramLine", twoGaps, "Abstand: 1.00 s\nAbstand: 2.00 s", 1, 1,
                  "Abstand: 2.00 sx", true},
        LinesCase{"ReplacedAcrossAProgramLine", twoGaps, "a\nAbstand: 1.00 s\nb\nAbstand: 2.00 s",
                  0, 2, "x", true},
        LinesCase{"TypedAsTheNextProgramLine", twoGaps, "Abstand: 1.00 s\n\nAbstand: 2.00 s", 1, 1,
                  "Abstand: 2.00 s", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The program wrote its line after a user's line that reads the same. An edit
// of user lines alone cannot tell them apart and is left to the whole text,
// which keeps the program's line where it is: the user's stays the user's.
TEST(ProgramLines, ALineWrittenAfterItsLikenessKeepsItsPlace)
{
    ProgramLines field;
    field.append("Abstand: 1.00 s");
    userEdit(field, "note\nAbstand: 1.00 s\nAbstand: 2.00 s\n", 37);
    field.append("Abstand: 2.00 s");
    const QString before = field.text();
    EXPECT_FALSE(field.replaceUserLines(0, 4, "x"));
    EXPECT_EQ(field.text(), before);

    userEdit(field, "x" + before.mid(4), 1);
    // Typed at the end of the user's likeness, which stays where it is typed.
    const QString typed = QString(field.text()).insert(33, u'y');
    userEdit(field, typed, 34);
    EXPECT_EQ(field.text(), typed);
}

// `text` with each of `changes` made in turn.
QString changed(QString text, const std::vector<TextReplacement>& changes)
{
    for (const TextReplacement& change : changes)
        text.replace(change.from, change.to - change.from, change.text);
    return text;
}

// A drag of text()[from, to) to `at`, moved or copied, from a text of two
// gap lines and the user's lines around them.
struct DragCase {
    const char* name;
    qsizetype from, to, at;
    bool move;
    const char* expected;
};

TEST(ProgramLines, DragTakesTheUserTextOnly)
{
    // "a\nAbstand: 1.00 s\nnote\nAbstand: 2.00 s\nb": a at 0, the first gap
    // at 2, note at 18, the second gap at 23, b at 39.
    const DragCase cases[] = {
        {"a gap line into another", 2, 17, 30, true, nullptr},
        {"a gap line copied to the end", 2, 17, 40, false, nullptr},
        {"the user's line into a gap line", 18, 22, 7, true,
         "a\nAbstand: 1.00 s\nnote\n\nAbstand: 2.00 s\nb"},
        {"the user's line to the start", 18, 22, 0, true,
         "notea\nAbstand: 1.00 s\n\nAbstand: 2.00 s\nb"},
        {"the user's line to the end", 18, 22, 40, true,
         "a\nAbstand: 1.00 s\n\nAbstand: 2.00 s\nbnote"},
        {"gap, note and gap moved to the end", 2, 38, 40, true,
         "a\nAbstand: 1.00 s\nAbstand: 2.00 s\nbnote"},
        {"a, gap and note copied into the second gap", 0, 22, 30, false,
         "a\nAbstand: 1.00 s\nnote\nAbstand: 2.00 s\na\nnote\nb"},
        {"into the text it drags", 18, 22, 20, true, nullptr},
        {"the user's line to its own end", 18, 22, 22, true, nullptr},
        {"part of the user's line to the end", 19, 22, 40, true,
         "a\nAbstand: 1.00 s\nn\nAbstand: 2.00 s\nbote"},
    };
    const QString before = "a\nAbstand: 1.00 s\nnote\nAbstand: 2.00 s\nb";
    for (const DragCase& drag : cases) {
        ProgramLines field;
        field.append("Abstand: 1.00 s");
        field.append("Abstand: 2.00 s");
        userEdit(field, before, 0);
        field.drag(drag.from, drag.to, drag.at, drag.move);
        EXPECT_EQ(field.text(), drag.expected ? QString(drag.expected) : before) << drag.name;
        EXPECT_EQ(changed(before, field.changes()), field.text()) << drag.name;
        EXPECT_TRUE(holdsInOrder(field.text(), {"Abstand: 1.00 s", "Abstand: 2.00 s"}));
    }
}

struct AppendCase {
    const char* before;
    bool newLine;
};

TEST(ProgramLines, AppendTakesAnEmptyLastLineOrStartsANewOne)
{
    const AppendCase cases[] = {{"", false}, {"note", true}, {"note\n", false}};
    for (const auto& [before, newLine] : cases) {
        ProgramLines field;
        userEdit(field, before, 0);
        EXPECT_EQ(field.append("Abstand: 1.00 s"), newLine) << before;
        EXPECT_EQ(field.text(), QString(before) + (newLine ? "\n" : "") + "Abstand: 1.00 s");
    }
}

TEST(ProgramLines, ClearForgetsTheLines)
{
    ProgramLines field;
    field.append("Abstand: 1.00 s");
    field.clear();
    EXPECT_EQ(field.text(), "");
    userEdit(field, "x", 1);
    EXPECT_EQ(field.text(), "x");
}

// How often each character occurs in `text`.
std::vector<int> characterCounts(const QString& text)
{
    std::vector<int> counts(128);
    for (QChar c : text)
        ++counts[c.unicode()];
    return counts;
}

bool containsAll(const QString& text, const QString& part)
{
    const std::vector<int> have = characterCounts(text);
    const std::vector<int> need = characterCounts(part);
    return std::equal(need.begin(), need.end(), have.begin(),
                      [](int needed, int had) { return needed <= had; });
}

// Whether any line of `text` that [from, to] touches reads as one of `lines`.
bool touchesALike(const QString& text, qsizetype from, qsizetype to, const QStringList& lines)
{
    const qsizetype start = from == 0 ? 0 : text.lastIndexOf('\n', from - 1) + 1;
    const qsizetype end = text.indexOf('\n', to);
    const QStringList touched = text.mid(start, end < 0 ? -1 : end - start).split('\n');
    return std::any_of(touched.begin(), touched.end(),
                       [&](const QString& line) { return lines.contains(line); });
}

// Lines and edits from few letters, so that the user's text often looks like
// the program's and a difference can be read in several ways.
QString fromLetters(const std::string& letters)
{
    return QString::fromStdString(letters);
}

RC_GTEST_PROP(ProgramLines, AnyEditKeepsTheLinesAndLosesNoUserText, ())
{
    ProgramLines field;
    QStringList written;
    const int steps = *rc::gen::inRange(1, 30);
    for (int step = 0; step < steps; ++step) {
        if (*rc::gen::inRange(0, 4) == 0) {
            const QString line = fromLetters(*rc::gen::container<std::string>(
                *rc::gen::inRange(1, 4), rc::gen::element('a', 'b')));
            field.append(line);
            written.append(line);
            continue;
        }
        const QString before = field.text();
        const auto from = *rc::gen::inRange<qsizetype>(0, before.size() + 1);
        const auto to = *rc::gen::inRange<qsizetype>(from, before.size() + 1);
        const QString typed = fromLetters(*rc::gen::container<std::string>(
            *rc::gen::inRange(0, 3), rc::gen::element('a', 'b', '\n')));
        const QString edited = before.left(from) + typed + before.mid(to);
        const qsizetype cursor = userEdit(field, edited, from + typed.size());
        const QString& after = field.text();
        RC_LOG() << '"' << edited.toStdString() << "\" taken as \"" << after.toStdString()
                 << "\"\n";

        RC_ASSERT(holdsInOrder(after, written));
        RC_ASSERT(containsAll(after, edited));
        RC_ASSERT(changed(before, field.changes()) == after);
        RC_ASSERT(0 <= cursor && cursor <= after.size());
        // A text that keeps the lines is taken as it is where the edit
        // touched no line that reads as one of them: such a line may not
        // stand in for the one it copies.
        if (holdsInOrder(edited, written) && !touchesALike(before, from, to, written) &&
            !touchesALike(edited, from, from + typed.size(), written))
            RC_ASSERT(after == edited);
    }
}

// Lines of few letters, often alike, and edits of them.
QString generatedLine(int shortest)
{
    return fromLetters(*rc::gen::container<std::string>(*rc::gen::inRange(shortest, 3),
                                                        rc::gen::element('a', 'b')));
}

QString generatedTyping()
{
    return fromLetters(*rc::gen::container<std::string>(*rc::gen::inRange(0, 4),
                                                        rc::gen::element('a', 'b', '\n')));
}

// Any edit, reported as a document reports it: it may reach beyond what it
// changed. The field reads only around it, and ends as the whole text would,
// whatever came before.
RC_GTEST_PROP(ProgramLines, AnEditEndsAsTheWholeTextWould, ())
{
    ProgramLines field;
    WholeTextLines wholeText;
    const int steps = *rc::gen::inRange(1, 40);
    for (int step = 0; step < steps; ++step) {
        if (*rc::gen::inRange(0, 4) == 0) {
            const QString line = generatedLine(0);
            field.append(line);
            wholeText.append(line);
            continue;
        }
        const QString before = field.text();
        const auto from = *rc::gen::inRange<qsizetype>(0, before.size() + 1);
        const auto to = *rc::gen::inRange<qsizetype>(from, before.size() + 1);
        const QString typed = generatedTyping();
        const auto reportFrom = *rc::gen::inRange<qsizetype>(0, from + 1);
        const auto reportTo = *rc::gen::inRange<qsizetype>(to, before.size() + 1);
        const QString edited = before.left(from) + typed + before.mid(to);
        const qsizetype cursor = from + typed.size();
        RC_LOG() << '"' << before.toStdString() << "\" edited to \"" << edited.toStdString()
                 << "\"\n";
        const qsizetype placed = field.userEdit(
            {reportFrom, reportTo, before.sliced(reportFrom, from - reportFrom) + typed +
                                       before.sliced(to, reportTo - to)},
            cursor);
        RC_ASSERT(placed == wholeText.userEdit(edited, cursor));
        RC_ASSERT(field.text() == wholeText.text());
        RC_ASSERT(field.tookEditAsMade() == (field.text() == edited));
    }
}

// Ctrl+Z and redo bring back any text the field held since the program last
// wrote, and the field takes it as it is, copies of its lines beside them or not.
RC_GTEST_PROP(ProgramLines, ATextHeldBeforeComesBackAsItWas, ())
{
    ProgramLines field;
    QStringList written;
    std::vector<QString> held;
    const int steps = *rc::gen::inRange(1, 30);
    for (int step = 0; step < steps; ++step) {
        const int action = *rc::gen::inRange(0, 5);
        if (action == 0) {
            const QString line = generatedLine(1);
            field.append(line);
            written.append(line);
            held = {field.text()};
        } else if (action == 1 && !held.empty()) {
            const QString earlier = *rc::gen::elementOf(held);
            const QString before = field.text();
            const auto cursor = *rc::gen::inRange<qsizetype>(0, earlier.size() + 1);
            RC_LOG() << '"' << before.toStdString() << "\" back to \"" << earlier.toStdString()
                     << "\"\n";
            field.userEdit(difference(before, earlier, cursor), cursor, true);
            RC_ASSERT(field.text() == earlier);
            RC_ASSERT(field.tookEditAsMade());
        } else {
            const QString before = field.text();
            const auto from = *rc::gen::inRange<qsizetype>(0, before.size() + 1);
            const auto to = *rc::gen::inRange<qsizetype>(from, before.size() + 1);
            const QString typed = generatedTyping();
            userEdit(field, before.left(from) + typed + before.mid(to), from + typed.size());
            held.push_back(field.text());
        }
        RC_ASSERT(holdsInOrder(field.text(), written));
    }
}

// A user's edit of whole lines, taken without the whole text where that is
// sure to change nothing, leaves the same text and program lines as the
// whole text would, whatever came before.
RC_GTEST_PROP(ProgramLines, AnEditOfUserLinesEndsAsTheWholeTextWould, ())
{
    ProgramLines lines;
    ProgramLines edited;
    WholeTextLines wholeText;
    bool anyTaken = false;
    const int steps = *rc::gen::inRange(1, 30);
    for (int step = 0; step < steps; ++step) {
        const int action = *rc::gen::inRange(0, 4);
        if (action == 0) {
            const QString line = generatedLine(0);
            lines.append(line);
            edited.append(line);
            wholeText.append(line);
            continue;
        }
        const QString before = wholeText.text();
        const QString typed = generatedTyping();
        if (action == 1) {
            // Any edit, which may put a user's line before a program line that reads the same.
            const auto from = *rc::gen::inRange<qsizetype>(0, before.size() + 1);
            const auto to = *rc::gen::inRange<qsizetype>(from, before.size() + 1);
            const QString text = before.left(from) + typed + before.mid(to);
            userEdit(lines, text, from + typed.size());
            userEdit(edited, text, from + typed.size());
            wholeText.userEdit(text, from + typed.size());
        } else {
            const auto lineCount = before.count('\n') + 1;
            const auto first = *rc::gen::inRange<qsizetype>(0, lineCount);
            const auto last = *rc::gen::inRange<qsizetype>(first, lineCount);
            const LinesEdit edit = replacingLines(before, first, last, typed);
            const bool taken = lines.replaceUserLines(edit.from, edit.to, typed);
            anyTaken = anyTaken || taken;
            if (!taken) {
                RC_ASSERT(lines.text() == before);
                userEdit(lines, edit.edited, edit.from + typed.size());
            }
            userEdit(edited, edit.edited, edit.from + typed.size());
            wholeText.userEdit(edit.edited, edit.from + typed.size());
        }
        RC_ASSERT(lines == edited);
        RC_ASSERT(edited.text() == wholeText.text());
    }
    RC_CLASSIFY(anyTaken, "an edit taken without the whole text");
}

} // namespace
