/*
 * Holds one text in which program lines stand among the user's own, with their spans in ascending
 * order. userEdit() takes an edit as it is while findLines() still finds each program line whole.
 * Otherwise it rebuilds the text from the old one, applying the edit only to the user's stretches
 * around those lines, and returns where the cursor goes.
 */
#include "toolkit/program_lines.h"

#include "toolkit/text_difference.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

// text[from, to) without the characters in [cutFrom, cutTo).
QString without(QStringView text, qsizetype from, qsizetype to, qsizetype cutFrom, qsizetype cutTo)
{
    // The cut is clamped to the range: "abcdef" from 0 to 6 with 2 to 4 cut gives "abef", and a
    // cut wholly outside removes nothing.
    QString kept = text.sliced(from, std::max(from, std::min(to, cutFrom)) - from).toString();
    const qsizetype rest = std::min(to, std::max(from, cutTo));
    kept += text.sliced(rest, to - rest);
    return kept;
}

} // namespace

bool ProgramLines::append(const QString& line)
{
    const bool newLine = !text_.isEmpty() && !text_.endsWith('\n');
    if (newLine)
        text_ += '\n';
    // Measured after the break goes in and before the line does, so the span leaves the break out.
    lines_.push_back({text_.size(), line.size()});
    text_ += line;
    return newLine;
}

void ProgramLines::clear()
{
    text_.clear();
    lines_.clear();
}

// Where every program line still stands whole on a line of its own, in order.
std::optional<std::vector<ProgramLines::Span>> ProgramLines::findLines(const QString& text) const
{
    std::vector<Span> found;
    found.reserve(lines_.size());
    qsizetype start = 0;
    // Goes on at start == text.size(), so that an empty program line is found after a final line
    // break.
    while (found.size() < lines_.size() && start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const Span& line = lines_[found.size()];
        if (QStringView(text).sliced(start, end - start) ==
            QStringView(text_).sliced(line.start, line.length))
            found.push_back({start, end - start});
        start = end + 1;
    }
    if (found.size() < lines_.size())
        return std::nullopt;
    return found;
}

qsizetype ProgramLines::userEdit(const QString& edited, qsizetype cursor)
{
    if (edited == text_)
        return cursor;
    if (auto found = findLines(edited)) {
        text_ = edited;
        lines_ = std::move(*found);
        return cursor;
    }

    const TextReplacement edit = difference(text_, edited, cursor);
    // What was typed goes into the user's text, never inside a program line.
    qsizetype typedAt = edit.from;
    for (const Span& line : lines_) {
        // In a line from 0 to 2, typing at 1 moves to 2; typing at 0 stays before the line.
        if (line.start < typedAt && typedAt < line.end())
            typedAt = line.end();
    }

    QString repaired;
    std::vector<Span> lines;
    lines.reserve(lines_.size());
    qsizetype afterTyped = -1;
    qsizetype userStart = 0;
    for (std::size_t i = 0; i <= lines_.size(); ++i) {
        const bool afterLine = i > 0;
        const bool beforeLine = i < lines_.size();
        const qsizetype userEnd = beforeLine ? lines_[i].start : text_.size();
        QString user;
        qsizetype typedEnd = -1;
        // Stretches on both sides of an empty program line share its offset; checking afterTyped
        // keeps the typed text from going in twice.
        if (afterTyped < 0 && userStart <= typedAt && typedAt <= userEnd) {
            user = without(text_, userStart, typedAt, edit.from, edit.to) + edit.text;
            typedEnd = user.size();
            user += without(text_, typedAt, userEnd, edit.from, edit.to);
        } else {
            user = without(text_, userStart, userEnd, edit.from, edit.to);
        }
        // The fewest line breaks that put the program lines on either side
        // on lines of their own; one alone between two lines does for both.
        const bool breakBefore =
            afterLine && !user.startsWith('\n') && (beforeLine || !user.isEmpty());
        const bool breakAfter = beforeLine && !user.isEmpty() && !user.endsWith('\n');
        if (breakBefore)
            repaired += '\n';
        // Counts the break just added: with program lines "ab" and "cd" and X typed at 1, the text
        // becomes "ab\nX\ncd" and the cursor 3 + 1 = 4.
        if (typedEnd >= 0)
            afterTyped = repaired.size() + typedEnd;
        repaired += user;
        if (breakAfter)
            repaired += '\n';
        if (beforeLine) {
            lines.push_back({repaired.size(), lines_[i].length});
            repaired += QStringView(text_).sliced(lines_[i].start, lines_[i].length);
            userStart = lines_[i].end();
        }
    }
    // Replaced only here, as the loop reads the old text and spans throughout.
    text_ = std::move(repaired);
    lines_ = std::move(lines);
    return afterTyped;
}
