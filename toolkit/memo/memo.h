#pragma once

#include "toolkit/clipboard/clipboard_reader.h"
#include "toolkit/memo/program_lines.h"
#include "toolkit/memo/text_difference.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <optional>
#include <vector>

// A text field of several lines that the program writes lines to and the
// user may edit freely. Every line the program wrote since it last emptied
// the field stays there, whole and on a line of its own, in order: an edit
// that would remove, change or join one of them takes effect on the user's
// text only, and line breaks are added where needed, never removing any of
// the user's text. Ctrl+Z takes back the user's own edits, together with
// what was put right after them, back to the program's latest line; those
// lines themselves cannot be undone. Ctrl+Shift+Z and Ctrl+Y redo. A drag
// within the memo moves or copies the user's text it holds, never the
// program's lines. Pasted and dropped text goes in as plain text, without
// control characters other than tabs and line breaks, and only as far as it
// keeps to `LargestInsertion` characters in `MostLines` lines of at most
// `LongestLine`, up to the end of a line where it can; a tip at the cursor
// says when the rest was left out.
class Memo : public QPlainTextEdit {
  public:
    Memo(const QString& text, QWidget* parent);

    // What the memo takes in one edit, and lays out and checks within a frame.
    static constexpr qsizetype LargestInsertion = 100'000;
    static constexpr qsizetype MostLines = 2'000;
    static constexpr qsizetype LongestLine = 5'000;

    // Appends a line after whatever the memo holds and scrolls it into view.
    void appendLine(const QString& line);
    // Empties the memo; nothing before can be undone.
    void clearText();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Where the document differs from a text it read before: after the first
    // `from` characters and before the last `keptAtEnd`.
    struct Stretch {
        qsizetype from;
        qsizetype keptAtEnd;
    };
    static Stretch stretchOf(qsizetype position, qsizetype added, qsizetype length);
    static void widen(std::optional<Stretch>& stretch, const Stretch& by);

    void pasteFrom(ClipboardReader::Source source);
    void insertOffered(QTextCursor at, const ClipboardReader::Text& offered);
    bool replacedAcrossLines(const QTextCursor& at, const QString& text);
    template <class Handle>
    bool settledAround(Handle handle);
    void noteChange(int position, int removed, int added);
    void settle();
    bool settledInChangedLines(const Stretch& changed);
    void takeStep(void (QPlainTextEdit::*step)());
    template <class Change>
    std::optional<Stretch> changedBy(Change change);
    void repair(Stretch differs, qsizetype cursor);
    void writeRepair(Stretch differs, qsizetype cursor);
    void writeStep(const std::vector<TextReplacement>& changes);
    void placeCursor(qsizetype cursor);
    qsizetype shownLength() const;
    QString shownText(qsizetype from, qsizetype to) const;

    ClipboardReader reader_;
    ProgramLines lines_;
    // What changed since the memo last settled.
    std::optional<Stretch> changed_;
    bool writing_ = false;
    int eventDepth_ = 0;
};
