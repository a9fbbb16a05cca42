#include "toolkit/memo/memo.h"

#include "toolkit/clipboard/paste_tip.h"
#include "toolkit/clipboard/printable_text.h"
#include "toolkit/memo/text_difference.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

// A stretch of the document as QTextDocument::toPlainText() has it.
QString plainText(QString text)
{
    for (QChar& character : text) {
        switch (character.unicode()) {
        case 0xfdd0: // where a frame begins
        case 0xfdd1: // where a frame ends
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            character = u'\n';
            break;
        case QChar::Nbsp:
            character = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

// The start of `text` that the memo takes: at most `LargestInsertion`
// characters in at most `MostLines` lines of at most `LongestLine`; it ends at
// the end of a line where it can, and never in the middle of a character.
QString takenPart(const QString& text)
{
    qsizetype end = 0;
    for (qsizetype lines = 0; end < text.size() && lines < Memo::MostLines; ++lines) {
        const qsizetype lineBreak = text.indexOf(u'\n', end);
        const qsizetype lineEnd = lineBreak < 0 ? text.size() : lineBreak;
        const qsizetype next = std::min(lineEnd + 1, text.size());
        if (lineEnd - end > Memo::LongestLine || next > Memo::LargestInsertion)
            break;
        end = next;
    }
    if (end == text.size())
        return text;
    if (end == 0) {
        end = std::min(text.size(), Memo::LongestLine);
        end -= text[end - 1].isHighSurrogate();
    }
    return text.first(end);
}

// The text that a key puts in place of a selection, as Qt's text editing does;
// nothing for a key that does something else.
std::optional<QString> replacementFor(const QKeyEvent* event)
{
    const bool backspace =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    if (backspace || event->matches(QKeySequence::Delete) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::Cut))
        return QString();
    if (event->matches(QKeySequence::InsertParagraphSeparator))
        return QString(u'\n');
    const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (const QString text = event->text();
        !text.isEmpty() && text.front().isPrint() && !(event->modifiers() & commands))
        return text;
    return std::nullopt;
}

} // namespace

// The memo keeps its own copy of the text, the program's lines marked in it.
// After each change of the document it compares the lines the change touched
// with that copy; where those may hold one of the program's lines, the whole
// text, and puts the program's lines right (ProgramLines says how). It does
// so after the event that made the change, not while Qt is still changing the
// document.

Memo::Memo(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
    lines_.userEdit({0, 0, text}, 0);
    connect(document(), &QTextDocument::contentsChange, this, &Memo::noteChange);
}

void Memo::appendLine(const QString& line)
{
    settle();
    const QScopedValueRollback writing(writing_, true);
    QTextDocument* shown = document();
    // Written without history, which empties it: the program's lines are
    // never undone, and every state Ctrl+Z or redo can reach lies after the
    // same program lines.
    shown->setUndoRedoEnabled(false);
    QTextCursor cursor(shown);
    cursor.movePosition(QTextCursor::End);
    // A line break of its own, so that a screen reader hears the new line
    // as the text inserted.
    if (lines_.append(line))
        cursor.insertBlock();
    cursor.insertText(line);
    shown->setUndoRedoEnabled(true);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void Memo::clearText()
{
    changed_.reset();
    const QScopedValueRollback writing(writing_, true);
    clear();
    lines_.clear();
}

bool Memo::event(QEvent* event)
{
    return settledAround([&] { return QPlainTextEdit::event(event); });
}

bool Memo::viewportEvent(QEvent* event)
{
    return settledAround([&] {
        // Qt pastes the selection as the middle button goes up.
        if (event->type() == QEvent::MouseButtonRelease && !isReadOnly() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            setTextCursor(cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()));
            pasteFrom(ClipboardReader::Source::Selection);
            return true;
        }
        return QPlainTextEdit::viewportEvent(event);
    });
}

// Qt sends the memo events of its own, such as input method queries, while it
// is still changing the document; only the outermost event settles.
template <class Handle>
bool Memo::settledAround(Handle handle)
{
    if (eventDepth_ == 0)
        settle();
    ++eventDepth_;
    const bool handled = handle();
    if (--eventDepth_ == 0)
        settle();
    return handled;
}

void Memo::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteFrom(ClipboardReader::Source::Clipboard);
        event->accept();
        return;
    }
    // Qt binds redo to Ctrl+Shift+Z only on X11 and Wayland.
    const bool redoes = event->matches(QKeySequence::Redo) ||
                        event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
    if ((redoes || event->matches(QKeySequence::Undo)) && !isReadOnly()) {
        takeStep(redoes ? &QPlainTextEdit::redo : &QPlainTextEdit::undo);
        event->accept();
        return;
    }
    if (const auto text = isReadOnly() ? std::nullopt : replacementFor(event)) {
        const QTextCursor selection = textCursor();
        if (event->matches(QKeySequence::Cut) && lines_.touchesLine(selection.selectionStart(),
                                                                    selection.selectionEnd()))
            copy();
        if (replacedAcrossLines(selection, *text)) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Qt's context menu, its entries to undo, redo and paste made the memo's own.
void Memo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* entry : menu->actions()) {
        std::function<void()> own;
        if (entry->objectName() == u"edit-undo")
            own = [this] { takeStep(&QPlainTextEdit::undo); };
        else if (entry->objectName() == u"edit-redo")
            own = [this] { takeStep(&QPlainTextEdit::redo); };
        else if (entry->objectName() == u"edit-paste")
            own = [this] { pasteFrom(ClipboardReader::Source::Clipboard); };
        else
            continue;
        disconnect(entry, &QAction::triggered, nullptr, nullptr);
        connect(entry, &QAction::triggered, this, own);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// What is copied, dragged or selected goes out as plain text, the only kind
// the memo holds. Qt's own data copies the selection into a document of rich
// text first, which with many lines takes longer than a frame; on X it does so
// for each change of the selection, which the middle mouse button pastes.
QMimeData* Memo::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(plainText(textCursor().selectedText()));
    return data;
}

// The clipboard's data is asked for its text only when pasted: its owner may
// be slow to answer, or never answer.
bool Memo::canInsertFromMimeData(const QMimeData* source) const
{
    return source == QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) ||
           source->hasText() || source->hasFormat(ClipboardReader::Utf8TextFormat);
}

// Pasted and dropped data go in as plain text, the only kind the memo holds.
// Qt's own insertion reads them as rich text or Markdown first, and crashes
// on a clipboard or selection that nobody owns.
void Memo::insertFromMimeData(const QMimeData* source)
{
    insertOffered(textCursor(), {ClipboardReader::textOf(source), true});
}

// Pastes where the cursor stands now, once the owner has sent the text; the
// window goes on meanwhile.
void Memo::pasteFrom(ClipboardReader::Source source)
{
    reader_.read(source, 2 * LargestInsertion,
                 [this, at = textCursor()](const ClipboardReader::Text& offered) {
                     insertOffered(at, offered);
                 });
}

void Memo::insertOffered(QTextCursor at, const ClipboardReader::Text& offered)
{
    // Read only as far as the memo may take, and a little beyond, where line
    // breaks of two characters and left-out ones may shorten it.
    const bool allRead = offered.whole && offered.text.size() <= 2 * LargestInsertion;
    const QString readable =
        printableText(offered.text.first(std::min(offered.text.size(), 2 * LargestInsertion)));
    const QString text = takenPart(readable);
    if (!text.isEmpty()) {
        // Settled as after an event of the memo's own, also where the paste
        // comes from its menu or from the clipboard's owner: a repair during
        // the insertion would move the cursor that is placed after it.
        settledAround([&] {
            if (!replacedAcrossLines(at, text)) {
                at.insertText(text);
                setTextCursor(at);
            }
            return true;
        });
        ensureCursorVisible();
    }
    if (text.size() < readable.size() || !allRead)
        showPasteTip(this, viewport()->mapToGlobal(cursorRect().bottomLeft()), text.size());
}

// Qt would replace a selection that holds some of the program's lines by
// removing them all, and the memo would put them back, each a change of the
// whole document where many lines are selected. The memo makes such an edit
// itself, as the user's edit of the text, and changes the document only where
// the user's text changed.
bool Memo::replacedAcrossLines(const QTextCursor& at, const QString& text)
{
    settle();
    const qsizetype from = at.selectionStart();
    const qsizetype to = at.selectionEnd();
    if (!at.hasSelection() || !lines_.touchesLine(from, to))
        return false;
    const qsizetype cursor = lines_.userEdit({from, to, text}, from + text.size());
    writeStep(lines_.changes());
    placeCursor(cursor);
    return true;
}

// Qt would move or copy the dragged text whole, the program's lines in it too,
// in one step that removes here and inserts there; the memo does the drag
// itself and leaves Qt to take drops from elsewhere.
void Memo::dropEvent(QDropEvent* event)
{
    if (event->source() != viewport() || isReadOnly()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    settle();
    event->acceptProposedAction();
    const QTextCursor selection = textCursor();
    const qsizetype at = cursorForPosition(event->position().toPoint()).position();
    const qsizetype cursor = lines_.drag(selection.selectionStart(), selection.selectionEnd(), at,
                                         event->dropAction() == Qt::MoveAction);
    writeStep(lines_.changes());
    placeCursor(cursor);
}

// Where a change that left `added` characters at `position` of a document
// now `length` long changed it.
Memo::Stretch Memo::stretchOf(qsizetype position, qsizetype added, qsizetype length)
{
    // Qt may count more than it changed, even the end of the document.
    return {position, std::max<qsizetype>(0, length - position - added)};
}

void Memo::widen(std::optional<Stretch>& stretch, const Stretch& by)
{
    if (!stretch) {
        stretch = by;
        return;
    }
    stretch->from = std::min(stretch->from, by.from);
    stretch->keptAtEnd = std::min(stretch->keptAtEnd, by.keptAtEnd);
}

void Memo::noteChange(int position, int /*removed*/, int added)
{
    if (writing_)
        return;
    const bool first = !changed_;
    widen(changed_, stretchOf(position, added, shownLength()));
    if (!first)
        return;
    // A change made outside the memo's own events, as by its context menu or
    // a screen reader, is settled once the event loop runs again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (eventDepth_ == 0)
                settle();
        },
        Qt::QueuedConnection);
}

// The memo reads only what changed, and what the program's lines need of the
// lines around it.
void Memo::settle()
{
    const std::optional<Stretch> changed = std::exchange(changed_, std::nullopt);
    if (!changed || settledInChangedLines(*changed))
        return;
    const qsizetype cursor = lines_.userEdit(
        {changed->from, lines_.text().size() - changed->keptAtEnd,
         shownText(changed->from, shownLength() - changed->keptAtEnd)},
        textCursor().position());
    if (!lines_.tookEditAsMade())
        repair(*changed, cursor);
}

// Most edits change the user's text only: the lines they changed tell, and
// the rest of the text need not be read.
bool Memo::settledInChangedLines(const Stretch& changed)
{
    const QTextDocument* shown = document();
    const qsizetype length = shownLength();
    const QTextBlock first = shown->findBlock(static_cast<int>(changed.from));
    const QTextBlock last = shown->findBlock(static_cast<int>(length - changed.keptAtEnd));
    const qsizetype end = last.position() + last.length() - 1;
    return lines_.replaceUserLines(first.position(), lines_.text().size() - (length - end),
                                   shownText(first.position(), end));
}

// Ctrl+Z and redo bring back a text that the memo held, its program lines
// whole, and the memo takes it as it is.
void Memo::takeStep(void (QPlainTextEdit::*step)())
{
    settle();
    const std::optional<Stretch> changed = changedBy([&] { (this->*step)(); });
    if (!changed)
        return;
    const qsizetype cursor =
        lines_.userEdit({changed->from, lines_.text().size() - changed->keptAtEnd,
                         shownText(changed->from, shownLength() - changed->keptAtEnd)},
                        textCursor().position(), true);
    if (!lines_.tookEditAsMade()) {
        writeRepair(*changed, cursor);
        placeCursor(cursor);
    }
}

// Makes a change of the document that the memo does not settle; returns
// where it changed it.
template <class Change>
std::optional<Memo::Stretch> Memo::changedBy(Change change)
{
    const QScopedValueRollback writing(writing_, true);
    std::optional<Stretch> changed;
    const auto noted = connect(document(), &QTextDocument::contentsChange, this,
                               [&](int position, int /*removed*/, int added) {
                                   widen(changed, stretchOf(position, added, shownLength()));
                               });
    change();
    disconnect(noted);
    return changed;
}

// Qt keeps a typed character as an undo step of its own, which a later change
// cannot join. So the user's step is taken back and made again together with
// its repair, as one step that Ctrl+Z takes back whole. `differs` holds
// where the user's edit changed the memo's text before it.
void Memo::repair(Stretch differs, qsizetype cursor)
{
    QTextDocument* shown = document();
    std::optional<Stretch> stretch = differs;
    if (const auto undone = changedBy([shown] {
            if (shown->isUndoAvailable())
                shown->undo();
        }))
        widen(stretch, *undone);
    writeRepair(*stretch, cursor);
    // Qt's step, taken back, is no step to redo.
    shown->clearUndoRedoStacks(QTextDocument::RedoStack);
    placeCursor(cursor);
}

// Writes the memo's text where the document differs from it: where it
// differs from the text before the memo's latest changes, `differs`, and
// where those changes lie.
void Memo::writeRepair(Stretch differs, qsizetype cursor)
{
    std::optional<Stretch> stretch = differs;
    const QString& wanted = lines_.text();
    qsizetype length = wanted.size();
    for (const TextReplacement& change : lines_.changes())
        length -= change.text.size() - (change.to - change.from);
    for (const TextReplacement& change : lines_.changes()) {
        length += change.text.size() - (change.to - change.from);
        widen(stretch, stretchOf(change.from, change.text.size(), length));
    }
    const qsizetype from = stretch->from;
    TextReplacement step =
        difference(shownText(from, shownLength() - stretch->keptAtEnd),
                   wanted.sliced(from, wanted.size() - stretch->keptAtEnd - from),
                   cursor - from);
    step.from += from;
    step.to += from;
    writeStep({step});
}

qsizetype Memo::shownLength() const
{
    return document()->characterCount() - 1;
}

QString Memo::shownText(qsizetype from, qsizetype to) const
{
    QTextCursor shown(document());
    shown.setPosition(static_cast<int>(from));
    shown.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    return plainText(shown.selectedText());
}

void Memo::placeCursor(qsizetype cursor)
{
    QTextCursor placed = textCursor();
    placed.setPosition(static_cast<int>(cursor));
    setTextCursor(placed);
}

// Makes the changes in the document, in order, as one step that Ctrl+Z takes
// back whole.
void Memo::writeStep(const std::vector<TextReplacement>& changes)
{
    const QScopedValueRollback writing(writing_, true);
    // Begun where the user's cursor stands before the step, where undo puts
    // it back.
    QTextCursor editor = textCursor();
    editor.beginEditBlock();
    for (const TextReplacement& change : changes) {
        // Qt reports the changes of one edit block as one, from the first to
        // the last, and lays out all that lies between them again.
        if (&change != &changes.front()) {
            editor.endEditBlock();
            editor.joinPreviousEditBlock();
        }
        editor.setPosition(static_cast<int>(change.from));
        editor.setPosition(static_cast<int>(change.to), QTextCursor::KeepAnchor);
        editor.insertText(change.text);
    }
    editor.endEditBlock();
}
