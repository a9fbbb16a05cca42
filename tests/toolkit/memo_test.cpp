#include "toolkit/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Typing after a program line, undone and redone by each of the keys a
// Linux desktop offers, whatever the platform's own key bindings. Each round
// types where undo put the cursor back.
TEST(Memo, UndoAndRedoKeys)
{
    int argc = 1;
    char name[] = "toolkit_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    Memo memo("", nullptr);
    memo.show();
    memo.appendLine("Abstand: 1.00 s");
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

} // namespace
