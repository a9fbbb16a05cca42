#pragma once

#include "toolkit/memo/text_difference.h"

#include <QString>

#include <optional>
#include <vector>

// The text of a field that both the program and its user write: the
// program's lines, each whole on a line of its own and in the order written,
// and the user's text around them. A user's edit may change the user's text
// however it likes; what it did to the program's lines is put right.
class ProgramLines {
  public:
    const QString& text() const { return text_; }

    // Adds the program's line at the end: on the last line where that is
    // empty, else after a line break. Returns whether it needed the break.
    bool append(const QString& line);
    void clear();

    // Takes a user's edit, which replaced text()[edit.from, edit.to) by
    // edit.text and left the cursor at `cursor`, and applies it to the user's
    // text only:
    //  - the user's characters it removed are gone, the program's stay;
    //  - what it typed at the start of a program line goes before that line,
    //    what it typed inside one or at its end goes after it;
    //  - the fewest line breaks are added to put each program line on a
    //    line of its own again.
    // An edited text that still holds the program's lines in order, each on
    // a line of its own, is taken as it is, unless the lines the edit left
    // alone would lose their place to copies of them. The edit may reach
    // beyond what it changed, as a document reports its changes. Takes time
    // that grows with the lines the edit touches and the user's text around
    // them, not with the text. Returns where the cursor goes in text(): after
    // what the edit typed.
    //
    // Ctrl+Z and redo bring back a text that the field held, its program
    // lines whole: `restored` takes it as it is where it holds them, wherever
    // copies of them stand, which would make it look like an edit that moved
    // one.
    qsizetype userEdit(const TextReplacement& edit, qsizetype cursor, bool restored = false);
    // Whether the latest userEdit() left the text as the edit made it.
    bool tookEditAsMade() const { return tookEditAsMade_; }

    // The same as userEdit() for an edit that replaced the whole lines
    // text()[from, to) by `lines`, in time that grows with those lines, not
    // with the text; but only where the edit cannot move a program line: it
    // leaves the text as it is and returns false where it might.
    bool replaceUserLines(qsizetype from, qsizetype to, const QString& lines);

    // Whether text()[from, to) holds a part of a program line.
    bool touchesLine(qsizetype from, qsizetype to) const;

    // A drag of text()[from, to) to `at`, as a move or a copy: the user's
    // text it holds goes there, the program's lines stay where they are.
    // Returns where the cursor goes: after the text dropped.
    qsizetype drag(qsizetype from, qsizetype to, qsizetype at, bool move);

    // What the latest userEdit() or drag() changed in text(): replacements to
    // make in this order, each in the text as the ones before left it.
    const std::vector<TextReplacement>& changes() const { return changes_; }

    bool operator==(const ProgramLines& other) const
    {
        return text_ == other.text_ && lines_ == other.lines_ &&
               firstMatches_ == other.firstMatches_;
    }

  private:
    struct Span {
        qsizetype start;
        qsizetype length;
        qsizetype end() const { return start + length; }
        bool operator==(const Span&) const = default;
    };

    using LineIt = std::vector<Span>::const_iterator;

    bool takeAsItIs(const TextReplacement& edit, bool restored);
    qsizetype replace(const TextReplacement& edit);
    QString userText(qsizetype from, qsizetype to) const;
    std::optional<std::vector<Span>> findLines(QStringView text, LineIt first, LineIt last) const;
    bool firstMatchesFrom(LineIt first, LineIt last) const;
    bool firstMatchAtEnd(const QString& line) const;
    bool wholeLines(qsizetype from, qsizetype to) const;
    QStringView textOf(const Span& line) const;

    QString text_;
    std::vector<Span> lines_;
    // Whether each program line stands on the first line after the one
    // before that reads the same, where findLines() looks for it.
    bool firstMatches_ = true;
    std::vector<TextReplacement> changes_;
    bool tookEditAsMade_ = true;
};
