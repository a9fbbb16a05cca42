#pragma once

#include "form1_fixture.h"

#include <QMenu>

#include <memory>

// The memo's user: keys, clicks and its context menu, on the form's memo.
class MemoEdit : public Form1Test {
  public:
    QPlainTextEdit* memoWidget() const { return widget<QPlainTextEdit>("Memo_anzeige"); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(memoWidget(), key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(memoWidget(), text); }
    // A click below the text, which puts the cursor at its end.
    void clickIntoMemo() { QTest::mouseClick(memoWidget()->viewport(), Qt::LeftButton); }

    // An entry of the memo's context menu, as the menu triggers it.
    void menu(const QString& action)
    {
        const std::unique_ptr<QMenu> contextMenu(memoWidget()->createStandardContextMenu());
        for (QAction* entry : contextMenu->actions()) {
            if (entry->objectName() == action)
                entry->trigger();
        }
        // The memo puts a change from outside its own events right once the event loop runs.
        QApplication::processEvents();
    }
};
