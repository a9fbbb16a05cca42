#include "toolkit/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// A memo that holds one program line, shown on its own.
class MemoWithALine : public ::testing::Test {
  protected:
    MemoWithALine()
    {
        memo.show();
        memo.appendLine("Abstand: 1.00 s");
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    Memo memo{"", nullptr};
};

// Typing after a program line, undone and redone by each of the keys a
// Linux desktop offers, whatever the platform's own key bindings. Each round
// types where undo put the cursor back.
TEST_F(MemoWithALine, UndoAndRedoKeys)
{
    memo.moveCursor(QTextCursor::End);

    const QKeyCombination redos[] = {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y};
    for (const QKeyCombination redo : redos) {
        QTest::keyClicks(&memo, "x");
        EXPECT_EQ(memo.toPlainText().toStdString(), "Abstand: 1.00 s\nx");
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo.toPlainText().toStdString(), "Abstand: 1.00 s");
        QTest::keyClick(&memo, redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(memo.toPlainText().toStdString(), "Abstand: 1.00 s\nx")
            << QKeySequence(redo).toString().toStdString();
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    }
}

// The X11 selection pasted by the middle mouse button at the end of the
// program line goes on the next line.
TEST_F(MemoWithALine, MiddleClickPasteAtTheEndOfALine)
{
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no selection to paste on this platform";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    QApplication::clipboard()->setText("x", QClipboard::Selection);
    QTextCursor end = memo.textCursor();
    end.movePosition(QTextCursor::End);
    QTest::mouseClick(memo.viewport(), Qt::MiddleButton, Qt::NoModifier,
                      memo.cursorRect(end).center());
    EXPECT_EQ(memo.toPlainText().toStdString(), "Abstand: 1.00 s\nx");
}

} // namespace
