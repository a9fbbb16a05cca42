/*
 * Alters a one-line field in three places: selecting on Tab, pasting, and the context menu; the
 * rest stays with the Qt base class. Paste key, middle button and menu entry all end in
 * pasteFrom(), which only starts a read; the text is inserted later, in the callback. The key and
 * mouse handlers check for a read-only field before calling it, and the menu disables its entry
 * instead.
 */
#include "toolkit/line_edit.h"

#include "toolkit/accessible_line_edit.h"

#include "toolkit/clipboard/paste_tip.h"
#include "toolkit/clipboard/printable_text.h"

#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

namespace {

// An entry of the context menu as Qt's text fields have it, in the user's
// language, with its shortcut where the desktop shows them.
QAction* addEntry(QMenu* menu, const char* name, const char* text, QKeySequence::StandardKey key,
                  bool enabled)
{
    // The context and the source text must match Qt's own strings exactly, or its translations are
    // not found and the English text appears.
    QString caption = QCoreApplication::translate("QLineEdit", text);
    const QKeySequence shortcut(key);
    // The tab puts the shortcut in the menu's right-hand column as text only; it binds no key.
    // Delete passes UnknownKey, whose sequence is empty, and so gets no column.
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus() && !shortcut.isEmpty())
        caption += u'\t' + shortcut.toString(QKeySequence::NativeText);
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    entry->setEnabled(enabled);
    return entry;
}

} // namespace

LineEdit::LineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    // Qt keeps a factory once however often it is installed, and forgets it
    // with its application.
    QAccessible::installFactory(accessibleLineEdit);
}

// The focus is reported once the event is handled.
void LineEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    // With this reason the base class does its usual focus work but leaves the selection alone.
    QFocusEvent unselecting(QEvent::FocusIn, Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselecting);
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires, the focus may have moved on, or a selection may exist that
        // should be kept.
        if (hasFocus() && !hasSelectedText())
            selectAll();
    });
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteFrom(ClipboardReader::Source::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Qt pastes the selection as the middle button goes up.
void LineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // insert() replaces selected text; without a selection the paste goes in at the cursor.
        deselect();
        pasteFrom(ClipboardReader::Source::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Qt's menu, which asks the clipboard for its whole text to enable its paste.
void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    connect(addEntry(menu, "edit-undo", "&Undo", QKeySequence::Undo, editable && isUndoAvailable()),
            &QAction::triggered, this, &QLineEdit::undo);
    connect(addEntry(menu, "edit-redo", "&Redo", QKeySequence::Redo, editable && isRedoAvailable()),
            &QAction::triggered, this, &QLineEdit::redo);
    menu->addSeparator();
    connect(addEntry(menu, "edit-cut", "Cu&t", QKeySequence::Cut, editable && selected),
            &QAction::triggered, this, &QLineEdit::cut);
    connect(addEntry(menu, "edit-copy", "&Copy", QKeySequence::Copy, selected),
            &QAction::triggered, this, &QLineEdit::copy);
    connect(addEntry(menu, "edit-paste", "&Paste", QKeySequence::Paste, editable),
            &QAction::triggered, this, [this] { pasteFrom(ClipboardReader::Source::Clipboard); });
    // Without a selection del() would remove the character after the cursor, hence the condition.
    connect(addEntry(menu, "edit-delete", "Delete", QKeySequence::UnknownKey, editable && selected),
            &QAction::triggered, this, [this] { del(); });
    menu->addSeparator();
    connect(addEntry(menu, "select-all", "Select All", QKeySequence::SelectAll,
                     !text().isEmpty() && selectedText() != text()),
            &QAction::triggered, this, &QLineEdit::selectAll);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineEdit::pasteFrom(ClipboardReader::Source source)
{
    reader_.read(source, maxLength(), [this](const ClipboardReader::Text& offered) {
        const QString text = printableText(offered.text).replace(u'\n', u' ');
        // Cut after the clean-up, so the limit counts cleaned characters: with a limit of 5,
        // "ab\ncdefg" becomes "ab cdefg", then "ab cd", and the tip is given 5.
        const QString taken = text.first(std::min(text.size(), qsizetype{maxLength()}));
        insert(taken);
        if (taken.size() < text.size() || !offered.whole)
            showPasteTip(this, mapToGlobal(cursorRect().bottomLeft()), taken.size());
    });
}
