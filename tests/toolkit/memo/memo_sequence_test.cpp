// Generated sequences of edits, program lines and clearings of the memo,
// checked after each step against the lines the program wrote.
#include "memo_user.h"
#include "tests/holds_in_order.h"

#include <rapidcheck.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Action { Type, Key, Click, DragSelect, Menu, InputMethod, Drop, AddLine, Table };

struct KeyPress {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;

const KeyPress keys[] = {
    {"Return", Qt::Key_Return, {}},
    {"Backspace", Qt::Key_Backspace, {}},
    {"Delete", Qt::Key_Delete, {}},
    {"Ctrl+Backspace", Qt::Key_Backspace, Ctrl},
    {"Ctrl+Delete", Qt::Key_Delete, Ctrl},
    {"Ctrl+Z", Qt::Key_Z, Ctrl},
    {"Ctrl+Z", Qt::Key_Z, Ctrl},
    {"Ctrl+Z", Qt::Key_Z, Ctrl},
    {"Ctrl+Shift+Z", Qt::Key_Z, Ctrl | Shift},
    {"Ctrl+Y", Qt::Key_Y, Ctrl},
    {"Ctrl+A", Qt::Key_A, Ctrl},
    {"Ctrl+X", Qt::Key_X, Ctrl},
    {"Ctrl+C", Qt::Key_C, Ctrl},
    {"Ctrl+V", Qt::Key_V, Ctrl},
    {"Left", Qt::Key_Left, {}},
    {"Right", Qt::Key_Right, {}},
    {"Up", Qt::Key_Up, {}},
    {"Down", Qt::Key_Down, {}},
    {"Home", Qt::Key_Home, {}},
    {"End", Qt::Key_End, {}},
    {"Shift+Left", Qt::Key_Left, Shift},
    {"Shift+Right", Qt::Key_Right, Shift},
    {"Shift+Up", Qt::Key_Up, Shift},
    {"Shift+Down", Qt::Key_Down, Shift},
    {"Shift+Home", Qt::Key_Home, Shift},
    {"Shift+End", Qt::Key_End, Shift},
    {"Ctrl+Home", Qt::Key_Home, Ctrl},
    {"Ctrl+End", Qt::Key_End, Ctrl},
    {"Ctrl+Shift+Home", Qt::Key_Home, Ctrl | Shift},
    {"Ctrl+Shift+End", Qt::Key_End, Ctrl | Shift},
};

const char* const menuEntries[] = {"edit-undo",  "edit-redo",   "edit-cut",  "edit-copy",
                                   "edit-paste", "edit-delete", "select-all"};

bool isUndoOrRedo(const KeyPress& press)
{
    return press.key == Qt::Key_Y || (press.key == Qt::Key_Z && press.modifiers & Ctrl);
}

struct Step {
    Action action = Action::Type;
    int choice = 0;           // a key, a menu entry, or Shift
    int x = 0, y = 0;         // where, in percent of the memo's text area
    int toX = 0, toY = 0;     // where a drag ends
    int from = 0, length = 0; // what an input method replaces, around the cursor
    std::string text = {};
};

void showValue(const Step& step, std::ostream& out)
{
    switch (step.action) {
    case Action::Type:
        out << "type \"" << step.text << '"';
        break;
    case Action::Key:
        out << keys[step.choice].name;
        break;
    case Action::Click:
        out << (step.choice ? "Shift+click" : "click") << " at " << step.x << "%," << step.y << '%';
        break;
    case Action::DragSelect:
        out << "drag from " << step.x << "%," << step.y << "% to " << step.toX << "%," << step.toY
            << '%';
        break;
    case Action::Menu:
        out << "menu " << menuEntries[step.choice];
        break;
    case Action::InputMethod:
        out << "input method commits \"" << step.text << "\" over " << step.length << " from "
            << step.from;
        break;
    case Action::Drop:
        out << "drop \"" << step.text << "\" at " << step.x << "%," << step.y << '%';
        break;
    case Action::AddLine:
        out << "Lines.Add(\"" << step.text << "\")";
        break;
    case Action::Table:
        out << "Clear, then a table of 20 lines";
        break;
    }
}

rc::Gen<Step> anyStep()
{
    namespace gen = rc::gen;
    // Few letters, so that the user's text often looks like the program's.
    const auto letters = [](int most) {
        return gen::resize(most, gen::nonEmpty(gen::container<std::string>(
                                     gen::element('a', 'b', ' ', 'A', '1'))));
    };
    const auto percent = gen::inRange(0, 100);
    const auto inTable = [](const auto& table) {
        return gen::inRange(0, static_cast<int>(std::size(table)));
    };
    return gen::weightedOneOf<Step>({
        {6, gen::map(letters(4),
                     [](std::string text) { return Step{.action = Action::Type, .text = text}; })},
        {12, gen::map(inTable(keys),
                      [](int key) { return Step{.action = Action::Key, .choice = key}; })},
        {3, gen::apply(
                [](int shift, int x, int y) {
                    return Step{.action = Action::Click, .choice = shift, .x = x, .y = y};
                },
                gen::inRange(0, 2), percent, percent)},
        {2, gen::apply(
                [](int x, int y, int toX, int toY) {
                    return Step{
                        .action = Action::DragSelect, .x = x, .y = y, .toX = toX, .toY = toY};
                },
                percent, percent, percent, percent)},
        {3, gen::map(inTable(menuEntries),
                     [](int entry) { return Step{.action = Action::Menu, .choice = entry}; })},
        {1, gen::apply(
                [](int from, int length, std::string text) {
                    return Step{.action = Action::InputMethod,
                                .from = from,
                                .length = length,
                                .text = text};
                },
                gen::inRange(-3, 2), gen::inRange(0, 5), letters(2))},
        {1, gen::apply(
                [](int x, int y, std::string text) {
                    return Step{.action = Action::Drop, .x = x, .y = y, .text = text};
                },
                percent, percent, letters(3))},
        // A gap line, as a press of "Ereignis" writes it.
        {3, gen::map(gen::inRange(1, 500),
                     [](int gap) {
                         return Step{.action = Action::AddLine,
                                     .text = "Abstand: " +
                                             QString::number(gap / 100.0, 'f', 2).toStdString() +
                                             " s"};
                     })},
        {1,
         gen::map(letters(3),
                  [](std::string text) { return Step{.action = Action::AddLine, .text = text}; })},
        {1, gen::just(Step{.action = Action::Table})},
    });
}

class MemoSequence : public MemoEdit {
  protected:
    QPoint at(int x, int y)
    {
        const QSize size = memoWidget()->viewport()->size();
        return {size.width() * x / 100, size.height() * y / 100};
    }

    void drop(const Step& step)
    {
        QMimeData data;
        data.setText(QString::fromStdString(step.text));
        const QPointF point = at(step.x, step.y);
        const auto actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memoWidget()->viewport(), &enter);
        QDragMoveEvent move(point.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memoWidget()->viewport(), &move);
        QDropEvent dropped(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memoWidget()->viewport(), &dropped);
    }

    // Does the step; returns whether the program wrote to the memo.
    bool perform(const Step& step)
    {
        QWidget* viewport = memoWidget()->viewport();
        switch (step.action) {
        case Action::Type:
            // Each key is a step of its own that undo may return to.
            for (const char letter : step.text) {
                const QString selected = selectedText();
                const QString typed(QChar::fromLatin1(letter));
                type(typed);
                checkReplaced(selected, typed);
                reachable.insert(memo());
            }
            return false;
        case Action::Key:
            key(keys[step.choice].key, keys[step.choice].modifiers);
            return false;
        case Action::Click:
            QTest::mouseClick(viewport, Qt::LeftButton, step.choice ? Shift : Qt::NoModifier,
                              at(step.x, step.y));
            return false;
        case Action::DragSelect:
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(step.x, step.y));
            QTest::mouseMove(viewport, at(step.toX, step.toY));
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(step.toX, step.toY));
            return false;
        case Action::Menu:
            menu(menuEntries[step.choice]);
            return false;
        case Action::InputMethod: {
            // What it replaces lies in the text, once a selection is gone.
            const QTextCursor cursor = memoWidget()->textCursor();
            const int at = cursor.selectionStart();
            const int size = static_cast<int>(memo().size()) - cursor.selectedText().size();
            const int from = std::clamp(step.from, -at, size - at);
            const int length = std::clamp(step.length, 0, size - at - from);
            QInputMethodEvent event(QString(), {});
            event.setCommitString(QString::fromStdString(step.text), from, length);
            QApplication::sendEvent(memoWidget(), &event);
            return false;
        }
        case Action::Drop:
            drop(step);
            return false;
        case Action::AddLine:
            add(QString::fromStdString(step.text));
            written.append(QString::fromStdString(step.text));
            return true;
        case Action::Table:
            // As "Tabelle" writes its classes.
            clear();
            for (int k = 0; k < 20; ++k)
                add(QString("Intervall %1 .. %2 s :0").arg(2 * k).arg(2 * k + 2));
            // The table replaces all: its lines are the memo as it now stands.
            written = memo().split('\n');
            RC_ASSERT(written.size() == 20);
            return true;
        }
        return false;
    }

    static bool pastes(const Step& step)
    {
        return (step.action == Action::Key && keys[step.choice].key == Qt::Key_V) ||
               (step.action == Action::Menu &&
                menuEntries[step.choice] == std::string("edit-paste"));
    }

    // What an edit by the step puts in place of the selection: the line
    // break or the text pasted, or nothing for one that removes it; none for
    // a step that makes no such edit, or pastes nothing and so changes nothing.
    static std::optional<QString> replacement(const Step& step)
    {
        if (pastes(step)) {
            const QString pasted = QApplication::clipboard()->text();
            return pasted.isEmpty() ? std::nullopt : std::optional(pasted);
        }
        const bool removes =
            (step.action == Action::Key &&
             (keys[step.choice].key == Qt::Key_Backspace ||
              keys[step.choice].key == Qt::Key_Delete || keys[step.choice].key == Qt::Key_X)) ||
            (step.action == Action::Menu &&
             (menuEntries[step.choice] == std::string("edit-cut") ||
              menuEntries[step.choice] == std::string("edit-delete")));
        if (removes)
            return QString();
        if (step.action == Action::Key && keys[step.choice].key == Qt::Key_Return)
            return QString(u'\n');
        return std::nullopt;
    }

    QString selectedText()
    {
        return memoWidget()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    // An edit that typed or pasted `typed` in place of `selected` leaves
    // nothing selected and the cursor right after what it typed. Where that
    // begins or ends as the selection did, the same text results from keeping
    // the selection's first or last character, and the memo takes it as kept.
    void checkReplaced(const QString& selected, const QString& typed)
    {
        const QTextCursor cursor = memoWidget()->textCursor();
        RC_LOG() << "cursor at " << cursor.position() << " of \"" << memo().toStdString() << "\"\n";
        RC_ASSERT(!cursor.hasSelection());
        if (typed.isEmpty() ||
            (!selected.isEmpty() &&
             (selected.front() == typed.front() || selected.back() == typed.back())))
            return;
        RC_ASSERT(memo().left(cursor.position()).endsWith(typed));
    }

    bool undoesOrRedoes(const Step& step) const
    {
        return (step.action == Action::Key && isUndoOrRedo(keys[step.choice])) ||
               (step.action == Action::Menu && step.choice < 2);
    }

    // The program's lines written since the memo was last emptied.
    QStringList written;
    // Every state undo or redo may reach: those since the program last wrote.
    std::set<QString> reachable;
};

TEST_F(MemoSequence, KeepsTheProgramLinesWholeOnLinesOfTheirOwn)
{
    const bool held = rc::check([this] {
        clear();
        QApplication::clipboard()->clear();
        written.clear();
        reachable = {memo()};
        qsizetype pastedGaps = 0;
        for (const Step& step : *rc::gen::container<std::vector<Step>>(anyStep())) {
            const QString selected = selectedText();
            const std::optional<QString> replacing = replacement(step);
            const bool programWrote = perform(step);
            RC_LOG() << "memo: \"" << memo().toStdString() << "\"\n";
            RC_ASSERT(holdsInOrder(memo(), written));
            // The user's letters make no gap line: each in the memo is the
            // program's, or one the user pasted.
            if (pastes(step))
                pastedGaps += QApplication::clipboard()->text().count("Abstand:");
            RC_ASSERT(memo().count("Abstand:") <= written.filter("Abstand:").size() + pastedGaps);
            if (replacing)
                checkReplaced(selected, *replacing);
            if (programWrote)
                reachable.clear();
            else if (undoesOrRedoes(step))
                RC_ASSERT(reachable.count(memo()) == 1);
            reachable.insert(memo());
        }
    });
    EXPECT_TRUE(held);
}

} // namespace
