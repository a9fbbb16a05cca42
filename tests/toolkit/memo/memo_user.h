#pragma once

#include "tests/qstring_print.h"
#include "toolkit/memo/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <memory>

// A memo in a window of its own, shown and active, which the program writes
// to as the window's TMemo does; and the memo's user: keys, clicks and its
// context menu.
class MemoEdit : public ::testing::Test {
  public:
    Memo* memoWidget() { return &memo_; }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&memo_, key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(&memo_, text); }
    // A click below the text, which puts the cursor at its end.
    void clickIntoMemo() { QTest::mouseClick(memo_.viewport(), Qt::LeftButton); }

    // An entry of the memo's context menu, opened by the menu key, as the
    // menu triggers it.
    void menu(const QString& action)
    {
        const QPoint at = memo_.cursorRect().center();
        QContextMenuEvent open(QContextMenuEvent::Keyboard, at, memo_.viewport()->mapToGlobal(at));
        QApplication::sendEvent(memo_.viewport(), &open);
        auto* contextMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(contextMenu, nullptr);
        for (QAction* entry : contextMenu->actions()) {
            if (entry->objectName() == action)
                entry->trigger();
        }
        contextMenu->close();
        // The memo puts a change from outside its own events right once the event loop runs.
        QApplication::processEvents();
    }

  protected:
    void SetUp() override
    {
        memo_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo_));
    }

    // The program's line, as Lines.Add writes it.
    void add(const QString& line) { memo_.appendLine(line); }
    // The memo emptied, as TMemo::Clear does it.
    void clear() { memo_.clearText(); }
    QString memo() const { return memo_.toPlainText(); }

  private:
    int argc_ = 1;
    char name_[11] = "memo_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication application_{argc_, argv_};
    Memo memo_{"", nullptr};
};
