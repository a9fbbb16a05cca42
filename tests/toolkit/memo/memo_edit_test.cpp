// The memo's rule: every line the program wrote since the memo was last
// emptied stays in it, whole, on a line of its own and in order, whatever the
// user does there. Cases a reader should see spelt out;
// memo_sequence_test.cpp generates the rest.
#include "memo_user.h"

#include <QClipboard>
#include <QInputMethodEvent>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Lines the user broke, and the undo that joined them, before the rule held:
// an edit, a gap line, Ctrl+Z.
struct EditThenLine {
    const char* name;
    std::function<void(MemoEdit&)> edit;
};

void PrintTo(const EditThenLine& editCase, std::ostream* out)
{
    *out << editCase.name;
}

class EditBeforeALine : public MemoEdit, public ::testing::WithParamInterface<EditThenLine> {};

TEST_P(EditBeforeALine, IsNotUndoneIntoIt)
{
    add("Abstand: 0.38 s");
    add("Abstand: 1.01 s");
    clickIntoMemo();
    GetParam().edit(*this);
    add("Abstand: 0.50 s");
    clickIntoMemo();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo(), "Abstand: 0.38 s\nAbstand: 1.01 s\nAbstand: 0.50 s");
}

INSTANTIATE_TEST_SUITE_P(MemoEdit, EditBeforeALine,
                         ::testing::Values(EditThenLine{"LineBreakAtTheEnd",
                                                        [](MemoEdit& memo) {
                                                            memo.key(Qt::Key_End,
                                                                     Qt::ControlModifier);
                                                            memo.key(Qt::Key_Return);
                                                        }},
                                           EditThenLine{"AllDeleted",
                                                        [](MemoEdit& memo) {
                                                            memo.key(Qt::Key_A,
                                                                     Qt::ControlModifier);
                                                            memo.key(Qt::Key_Delete);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An edit that would break a program line takes effect on the user's text
// only; Ctrl+Z takes back the edit with what was put right after it, back to
// the memo as it was, and redo makes both again.
struct EditCase {
    const char* name;
    std::function<void(MemoEdit&)> edit;
    const char* edited;
    // Where Ctrl+Z puts the cursor: where the user's was before the edit.
    int cursorAfterUndo;
};

void PrintTo(const EditCase& editCase, std::ostream* out)
{
    *out << editCase.name;
}

class RepairedEdit : public MemoEdit, public ::testing::WithParamInterface<EditCase> {};

TEST_P(RepairedEdit, IsOneUndoStep)
{
    add("Abstand: 1.00 s");
    clickIntoMemo();
    key(Qt::Key_Return);
    type("note");
    add("Abstand: 2.00 s");
    const QString before = memo();
    ASSERT_EQ(before, "Abstand: 1.00 s\nnote\nAbstand: 2.00 s");
    QApplication::clipboard()->setText("y");

    clickIntoMemo();
    GetParam().edit(*this);
    EXPECT_EQ(memo(), GetParam().edited);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo(), before);
    EXPECT_EQ(memoWidget()->textCursor().position(), GetParam().cursorAfterUndo)
        << "where the user's cursor stood";
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo(), GetParam().edited);
}

INSTANTIATE_TEST_SUITE_P(
    MemoEdit, RepairedEdit,
    ::testing::Values(EditCase{"TypingAtTheEndOfALine", [](MemoEdit& memo) { memo.type("x"); },
                               "Abstand: 1.00 s\nnote\nAbstand: 2.00 s\nx", 36},
                      EditCase{"TypingAtTheStartOfALine",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_Home, Qt::ControlModifier);
                                   memo.type("x");
                               },
                               "x\nAbstand: 1.00 s\nnote\nAbstand: 2.00 s", 0},
                      EditCase{"ReturnInsideALine",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_Left);
                                   memo.key(Qt::Key_Return);
                               },
                               "Abstand: 1.00 s\nnote\nAbstand: 2.00 s\n", 35},
                      EditCase{"DeletingAll",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_A, Qt::ControlModifier);
                                   memo.key(Qt::Key_Delete);
                               },
                               "Abstand: 1.00 s\nAbstand: 2.00 s", 36},
                      EditCase{"CuttingAllByTheMenu",
                               [](MemoEdit& memo) {
                                   memo.menu("select-all");
                                   memo.menu("edit-cut");
                               },
                               "Abstand: 1.00 s\nAbstand: 2.00 s", 36},
                      EditCase{"TypingOverAll",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_A, Qt::ControlModifier);
                                   memo.type("x");
                               },
                               "x\nAbstand: 1.00 s\nAbstand: 2.00 s", 36},
                      EditCase{"PastingOverTwoLines",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_Home, Qt::ControlModifier);
                                   memo.key(Qt::Key_End);
                                   memo.key(Qt::Key_Left);
                                   memo.key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
                                   memo.key(Qt::Key_V, Qt::ControlModifier);
                               },
                               "Abstand: 1.00 s\ny\nAbstand: 2.00 s", 36},
                      EditCase{"InputMethodReplacingALineBreak",
                               [](MemoEdit& memo) {
                                   memo.key(Qt::Key_Home);
                                   QInputMethodEvent event(QString(), {});
                                   event.setCommitString("é", -1, 1);
                                   QApplication::sendEvent(memo.memoWidget(), &event);
                               },
                               "Abstand: 1.00 s\nnoteé\nAbstand: 2.00 s", 21}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace at the start of the line after a program line changes nothing
// and leaves no step to undo or redo.
TEST_F(MemoEdit, BackspaceIntoALineLeavesNoStep)
{
    add("Abstand: 1.00 s");
    clickIntoMemo();
    key(Qt::Key_Return);
    type("note");
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    EXPECT_EQ(memo(), "Abstand: 1.00 s\nnote");
    EXPECT_FALSE(memoWidget()->document()->isRedoAvailable());
    type("x");
    EXPECT_EQ(memo(), "Abstand: 1.00 s\nxnote");
}

// A copy of the program's lines pasted right after the last one, or right
// before the first, goes on lines of its own: it neither joins a line nor
// stands in for it, and the next program line follows the program's last.
class PastedCopy : public MemoEdit, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(PastedCopy, StaysApartFromTheLines)
{
    const QString copy = "Abstand: 0.63 s\nAbstand: 0.33 s";
    add("Abstand: 0.63 s");
    add("Abstand: 0.33 s");
    clickIntoMemo();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    key(GetParam(), Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo(), copy + "\n" + copy);
    add("Abstand: 0.50 s");
    EXPECT_EQ(memo(), copy + "\n" + copy + "\nAbstand: 0.50 s");
}

INSTANTIATE_TEST_SUITE_P(MemoEdit, PastedCopy, ::testing::Values(Qt::Key_End, Qt::Key_Home),
                         [](const auto& info) {
                             return std::string(info.param == Qt::Key_End ? "AtTheEnd"
                                                                          : "AtTheStart");
                         });

// Undo by key or menu, redo by either key or menu.
TEST_F(MemoEdit, UndoAndRedoByKeysAndMenu)
{
    const std::function<void(MemoEdit&)> undos[] = {
        [](MemoEdit& memo) { memo.key(Qt::Key_Z, Qt::ControlModifier); },
        [](MemoEdit& memo) { memo.menu("edit-undo"); },
    };
    const std::function<void(MemoEdit&)> redos[] = {
        [](MemoEdit& memo) { memo.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
        [](MemoEdit& memo) { memo.key(Qt::Key_Y, Qt::ControlModifier); },
        [](MemoEdit& memo) { memo.menu("edit-redo"); },
    };
    add("Abstand: 1.00 s");
    clickIntoMemo();
    for (const auto& undo : undos) {
        for (const auto& redo : redos) {
            type("x");
            const QString typed = memo();
            undo(*this);
            EXPECT_EQ(memo(), "Abstand: 1.00 s");
            redo(*this);
            EXPECT_EQ(memo(), typed);
            undo(*this);
        }
    }
}

} // namespace
