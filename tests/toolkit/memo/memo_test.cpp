#include "toolkit/memo/memo.h"

#include "tests/qstring_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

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

// Pasting what holds no text changes nothing, and the memo lives on:
// nobody owns the clipboard or the selection, as in a fresh session, or it
// holds only an image or a format nobody knows. Qt's own insertion crashed
// on an X clipboard that nobody owned.
TEST_F(MemoWithALine, PasteOfNoTextChangesNothing)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    QClipboard* clipboard = QApplication::clipboard();
    const auto nothing = [](QClipboard* board, QClipboard::Mode mode) { board->clear(mode); };
    const auto image = [](QClipboard* board, QClipboard::Mode mode) {
        auto* data = new QMimeData;
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        board->setMimeData(data, mode);
    };
    const auto unknown = [](QClipboard* board, QClipboard::Mode mode) {
        auto* data = new QMimeData;
        data->setData("application/x-unknown", "x");
        board->setMimeData(data, mode);
    };
    const struct {
        const char* content;
        void (*fill)(QClipboard*, QClipboard::Mode);
    } contents[] = {{"nothing", nothing}, {"an image", image}, {"an unknown format", unknown}};

    // Over a selection of the user's text, which stays.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "Notiz");
    for (const auto& content : contents) {
        SCOPED_TRACE(content.content);
        QTextCursor end = memo.textCursor();
        end.movePosition(QTextCursor::End);
        end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        memo.setTextCursor(end);
        content.fill(clipboard, QClipboard::Clipboard);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&memo, Qt::Key_Insert, Qt::ShiftModifier);
        memo.paste();
        if (clipboard->supportsSelection()) {
            content.fill(clipboard, QClipboard::Selection);
            QTest::mouseClick(memo.viewport(), Qt::MiddleButton, Qt::NoModifier,
                              memo.cursorRect(end).center());
        }
        EXPECT_EQ(memo.toPlainText().toStdString(), "Abstand: 1.00 s\nNotiz");
    }
}

// Copied, the memo's text goes out as the plain text it is, its lines apart,
// and in no richer form, which Qt would make of the whole selection first.
TEST_F(MemoWithALine, CopiesPlainText)
{
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "Notiz");
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
    EXPECT_EQ(copied->text(), "Abstand: 1.00 s\nNotiz");
}

// Pasted or dropped, text comes in with its line breaks as the memo's own and
// without the control characters that the display shows as nothing and a
// screen reader stops at; a drop of text in GTK's form is taken too.
TEST_F(MemoWithALine, PastedAndDroppedTextKeepsOnlyPrintableCharacters)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    const auto paste = [](Memo& into, QMimeData* data) {
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&into, Qt::Key_V, Qt::ControlModifier);
    };
    const auto drop = [](Memo& into, QMimeData* data) {
        const std::unique_ptr<QMimeData> owned(data);
        const QPoint end = into.cursorRect().center();
        const auto actions = Qt::CopyAction;
        QDragEnterEvent enter(end, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(into.viewport(), &enter);
        QDragMoveEvent move(end, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(into.viewport(), &move);
        QDropEvent dropped(end, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(into.viewport(), &dropped);
    };
    const auto plain = [](const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    };
    const auto utf8 = [](const QString& text) {
        auto* data = new QMimeData;
        data->setData("text/plain;charset=utf-8", text.toUtf8());
        return data;
    };
    const struct {
        const char* name;
        void (*give)(Memo&, QMimeData*);
        QMimeData* (*offer)(const QString&);
    } ways[] = {{"paste", paste, plain}, {"drop", drop, plain}, {"drop as UTF-8", drop, utf8}};

    const QString offered = QStringLiteral("\na\0b\x01\x1b[0m\x7f\u0085c\td\re\r\nf\u2028g\u00e4");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        memo.moveCursor(QTextCursor::End);
        way.give(memo, way.offer(offered));
        EXPECT_EQ(memo.toPlainText().toStdString(),
                  "Abstand: 1.00 s\nab[0mc\td\ne\nf\ng\u00e4");
        memo.undo();
    }
}

// A paste larger than the memo takes in one go: its whole lines up to that
// size, or as much of a line too long as a line may hold, never half a
// character; a tip says so. Undo takes the paste back whole.
TEST_F(MemoWithALine, LargePasteTakesItsStartAndSaysSo)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    const qsizetype most = Memo::LargestInsertion;
    const qsizetype longest = Memo::LongestLine;
    const QString line = QString(99, u'x') + u'\n';
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
    const struct {
        const char* name;
        QString pasted;
        QString taken;
        bool cut;
    } pastes[] = {
        // First, before any tip shows: a tip once shown fades out in its own time.
        {"as much as it takes", line.repeated(most / line.size()) + QString(most % line.size(), u'w'),
         line.repeated(most / line.size()) + QString(most % line.size(), u'w'), false},
        {"all of it, with line breaks of two characters and a control character",
         QString("a\r\nb\x01\r\n").repeated(500), QString("a\nb\n").repeated(500), false},
        {"more characters", line.repeated(most / line.size() + 5), line.repeated(most / line.size()),
         true},
        {"more lines", QString("a\n").repeated(Memo::MostLines + 1),
         QString("a\n").repeated(Memo::MostLines), true},
        {"a line too long after others", line + QString(longest + 1, u'y'), line, true},
        {"a line too long first", QString(longest + 1, u'y') + line, QString(longest, u'y'), true},
        {"a character cut in two", QString(longest - 1, u'z') + face, QString(longest - 1, u'z'),
         true},
        {"line breaks of two characters",
         QString(longest, u'v') + QString("\r\n").repeated(most),
         QString(longest, u'v') + QString(Memo::MostLines, u'\n'), true},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.name);
        memo.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(paste.pasted);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo.toPlainText(), "Abstand: 1.00 s\n" + paste.taken);
        EXPECT_EQ(QToolTip::isVisible(), paste.cut);
        if (paste.cut) {
            EXPECT_TRUE(QToolTip::text().contains(QLocale().toString(paste.taken.size())));
        }
        memo.undo();
        EXPECT_EQ(memo.toPlainText(), "Abstand: 1.00 s");
    }
}

// A selection across many of the program's lines, replaced: the memo changes
// the document only where the user's text changes, as Qt would remove every
// line and the memo put them back, a change of the whole document. Ctrl+Z
// takes the edit back whole.
TEST(Memo, EditAcrossManyLinesChangesOnlyTheUserText)
{
    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](Memo& memo) { QTest::keyClick(&memo, key, modifiers); };
    };
    const struct {
        const char* name;
        std::function<void(Memo&)> edit;
        const char* before; // what goes before the program's lines
        int cursor;         // after what was typed
    } edits[] = {
        {"typed", key(Qt::Key_X, Qt::NoModifier), "x\n", 1},
        {"Return", key(Qt::Key_Return, Qt::NoModifier), "\n", 1},
        {"Delete", key(Qt::Key_Delete, Qt::NoModifier), "", 0},
        {"Backspace", key(Qt::Key_Backspace, Qt::NoModifier), "", 0},
        {"Ctrl+Backspace", key(Qt::Key_Backspace, Qt::ControlModifier), "", 0},
        {"Ctrl+Delete", key(Qt::Key_Delete, Qt::ControlModifier), "", 0},
        {"pasted", key(Qt::Key_V, Qt::ControlModifier), "a\nb\n", 3},
        {"Ctrl+X", key(Qt::Key_X, Qt::ControlModifier), "", 0},
    };
    Memo memo{"", nullptr};
    QString lines;
    for (int line = 0; line < 1000; ++line) {
        memo.appendLine(QString("Abstand: %1.00 s").arg(line % 9));
        lines += QString("Abstand: %1.00 s\n").arg(line % 9);
    }
    lines.chop(1);
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "Notiz");
    const QString before = memo.toPlainText();
    QApplication::clipboard()->setText("a\nb");
    qsizetype changedCharacters = 0;
    QObject::connect(memo.document(), &QTextDocument::contentsChange,
                     [&](int, int removed, int added) { changedCharacters += removed + added; });
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        memo.selectAll();
        changedCharacters = 0;
        edit.edit(memo);
        EXPECT_EQ(memo.toPlainText(), edit.before + lines);
        EXPECT_LT(changedCharacters, 20) << "characters changed in the document";
        EXPECT_FALSE(memo.textCursor().hasSelection());
        EXPECT_EQ(memo.textCursor().position(), edit.cursor);
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo.toPlainText(), before);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), before) << "cut by Ctrl+X";
}

} // namespace
