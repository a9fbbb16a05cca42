/*
 * Lets screen readers and other assistive tools read, select and edit the text of a LineEdit. The
 * factory at the end makes one accessible object per field, and Qt reaches its text and editing
 * methods through interface_cast. The object keeps no copy of the text or selection: each call
 * asks the field itself, so its answers follow what the user types. Offsets count QString's UTF-16
 * units from 0, and end offsets are exclusive.
 */
#include "toolkit/accessible_line_edit.h"

#include "toolkit/line_edit.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

// Qt's interface for its text fields is not public: this one does what it
// does, but for the extent of the attributes.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit AccessibleLineEdit(LineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer, so each cast must first pick the right base: with several
        // bases their addresses differ, and a plain this would point to the wrong one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The whole text is one extent, without attributes of its own.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Without a selection QLineEdit gives -1 as the start, so the offsets stay 0 and 0 then,
        // as for any index but 0.
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // QLineEdit wants a length, not an end: offsets 2 and 5 become start 2, length 3.
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = edit()->fontMetrics();
        const QString text = edit()->text();
        const QRect contents = edit()->contentsRect();
        const int left = contents.left() + edit()->textMargins().left() +
                         metrics.horizontalAdvance(text.left(offset));
        // The offset just past the last character, where the cursor can stand, has no glyph to
        // measure and gets a width of 1 pixel.
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
        const QRect local(left, contents.top(), width, contents.height());
        return {edit()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int endIndex) override { edit()->setCursorPosition(endIndex); }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Inserting and deleting also end here, with an empty range or an empty text: in "1.50",
        // offsets 2 to 4 replaced by "7" give "1.7". Because setText sets the whole text anew, the
        // cursor goes to the end, and the selection and undo history are cleared.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

  private:
    // The cast is unchecked and relies on the constructor accepting nothing but a LineEdit.
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

} // namespace

QAccessibleInterface* accessibleLineEdit(const QString&, QObject* object)
{
    if (auto* edit = dynamic_cast<LineEdit*>(object))
        return new AccessibleLineEdit(edit);
    // Null tells Qt to ask its other factories, so other widgets keep their usual interfaces.
    return nullptr;
}
