#include "toolkit/memo/program_lines.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// text[from, to) without the characters in [cutFrom, cutTo).
QString without(QStringView text, qsizetype from, qsizetype to, qsizetype cutFrom, qsizetype cutTo)
{
    QString kept = text.sliced(from, std::max(from, std::min(to, cutFrom)) - from).toString();
    const qsizetype rest = std::min(to, std::max(from, cutTo));
    kept += text.sliced(rest, to - rest);
    return kept;
}

// Whether a line of `lines`, a text of whole lines, reads `line`.
bool hasLine(QStringView lines, QStringView line)
{
    for (qsizetype start = 0;;) {
        const qsizetype end = lines.indexOf(u'\n', start);
        if (lines.sliced(start, (end < 0 ? lines.size() : end) - start) == line)
            return true;
        if (end < 0)
            return false;
        start = end + 1;
    }
}

} // namespace

bool ProgramLines::append(const QString& line)
{
    const bool newLine = !text_.isEmpty() && !text_.endsWith('\n');
    if (newLine)
        text_ += '\n';
    firstMatches_ = firstMatches_ && firstMatchAtEnd(line);
    lines_.push_back({text_.size(), line.size()});
    text_ += line;
    return newLine;
}

void ProgramLines::clear()
{
    text_.clear();
    lines_.clear();
    firstMatches_ = true;
}

bool ProgramLines::replaceUserLines(qsizetype from, qsizetype to, const QString& lines)
{
    if (!firstMatches_ || !wholeLines(from, to))
        return false;
    const auto next = std::partition_point(lines_.begin(), lines_.end(),
                                           [from](const Span& line) { return line.start < from; });
    // A new line that reads as the next program line would be taken for it.
    if (next != lines_.end() && (next->start <= to || hasLine(lines, textOf(*next))))
        return false;
    text_.replace(from, to - from, lines);
    for (auto line = next; line != lines_.end(); ++line)
        line->start += lines.size() - (to - from);
    return true;
}

bool ProgramLines::touchesLine(qsizetype from, qsizetype to) const
{
    const auto next = std::partition_point(lines_.begin(), lines_.end(),
                                           [from](const Span& line) { return line.end() <= from; });
    return next != lines_.end() && next->start < to;
}

// Whether findLines() would find a program line `line` written at the end
// where it is written: on a line after the last program line, and no user's
// line between them reads the same.
bool ProgramLines::firstMatchAtEnd(const QString& line) const
{
    const qsizetype userFrom = lines_.empty() ? 0 : lines_.back().end() + 1;
    const qsizetype at = text_.size();
    if (at <= userFrom)
        return at == userFrom;
    return !hasLine(QStringView(text_).sliced(userFrom, at - 1 - userFrom), line);
}

bool ProgramLines::wholeLines(qsizetype from, qsizetype to) const
{
    return (from == 0 || text_[from - 1] == '\n') && (to == text_.size() || text_[to] == '\n');
}

QStringView ProgramLines::textOf(const Span& line) const
{
    return QStringView(text_).sliced(line.start, line.length);
}

// Where every program line still stands whole on a line of its own, in order.
std::optional<std::vector<ProgramLines::Span>> ProgramLines::findLines(const QString& text) const
{
    std::vector<Span> found;
    found.reserve(lines_.size());
    qsizetype start = 0;
    while (found.size() < lines_.size() && start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const Span& line = lines_[found.size()];
        if (QStringView(text).sliced(start, end - start) == textOf(line))
            found.push_back({start, end - start});
        start = end + 1;
    }
    if (found.size() < lines_.size())
        return std::nullopt;
    return found;
}

qsizetype ProgramLines::userEdit(const QString& edited, qsizetype cursor)
{
    changes_.clear();
    if (edited == text_)
        return cursor;
    const TextReplacement edit = difference(text_, edited, cursor);
    if (auto found = findLines(edited); found && keepsUntouchedLines(*found, edit)) {
        text_ = edited;
        lines_ = std::move(*found);
        firstMatches_ = true;
        changes_.push_back(edit);
        return cursor;
    }
    return replace(edit);
}

// Whether the program lines that lie wholly before or after the edit are
// found where the edit left them: a copy that the edit wrote next to one of
// them must not stand in for it.
bool ProgramLines::keepsUntouchedLines(const std::vector<Span>& found,
                                       const TextReplacement& edit) const
{
    const qsizetype shift = edit.text.size() - (edit.to - edit.from);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Span& line = lines_[i];
        if ((line.end() <= edit.from && found[i].start != line.start) ||
            (line.start >= edit.to && found[i].start != line.start + shift))
            return false;
    }
    return true;
}

qsizetype ProgramLines::drag(qsizetype from, qsizetype to, qsizetype at, bool move)
{
    changes_.clear();
    if (from < at && at < to)
        return at;
    const QString dragged = userText(from, to);
    if (move) {
        // What the removal changes lies at `from` and after, up to the end of
        // the user's text around `to`: before `at` where that lies after it.
        const qsizetype before = text_.size();
        replace({from, to, {}});
        if (at >= to)
            at += text_.size() - before;
    }
    return replace({at, at, dragged});
}

// The user's lines of text()[from, to), each as far as it lies there.
QString ProgramLines::userText(qsizetype from, qsizetype to) const
{
    QStringList user;
    const auto add = [&](qsizetype start, qsizetype end, bool afterLine, bool beforeLine) {
        // Without the line breaks that set the program's lines apart.
        start += afterLine && start < end && text_[start] == '\n';
        end -= beforeLine && start < end && text_[end - 1] == '\n';
        if (start < end)
            user.append(text_.sliced(start, end - start));
    };
    bool afterLine = false;
    for (const Span& line : lines_) {
        if (line.start >= to)
            break;
        if (line.start > from)
            add(from, line.start, afterLine, true);
        from = std::max(from, line.end());
        afterLine = from == line.end();
    }
    if (from < to)
        add(from, to, afterLine, false);
    return user.join('\n');
}

qsizetype ProgramLines::replace(const TextReplacement& edit)
{
    // What was typed goes into the user's text, never inside a program line.
    qsizetype typedAt = edit.from;
    for (const Span& line : lines_) {
        if (line.start < typedAt && typedAt < line.end())
            typedAt = line.end();
    }

    QString repaired;
    std::vector<Span> lines;
    lines.reserve(lines_.size());
    std::vector<TextReplacement> changed;
    std::optional<qsizetype> afterTyped;
    qsizetype userStart = 0;
    for (std::size_t i = 0; i <= lines_.size(); ++i) {
        const bool afterLine = i > 0;
        const bool beforeLine = i < lines_.size();
        const qsizetype userEnd = beforeLine ? lines_[i].start : text_.size();
        QString user;
        std::optional<qsizetype> typedEnd;
        if (!afterTyped && userStart <= typedAt && typedAt <= userEnd) {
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
            user.prepend('\n');
        if (breakAfter)
            user += '\n';
        if (typedEnd)
            afterTyped = repaired.size() + breakBefore + *typedEnd;
        const QString before = text_.sliced(userStart, userEnd - userStart);
        if (user != before) {
            TextReplacement change = difference(before, user, user.size());
            change.from += userStart;
            change.to += userStart;
            changed.push_back(std::move(change));
        }
        repaired += user;
        if (beforeLine) {
            lines.push_back({repaired.size(), lines_[i].length});
            repaired += textOf(lines_[i]);
            userStart = lines_[i].end();
        }
    }
    text_ = std::move(repaired);
    lines_ = std::move(lines);
    // From the end, so that each change leaves the places of those still to make.
    changes_.insert(changes_.end(), std::make_move_iterator(changed.rbegin()),
                    std::make_move_iterator(changed.rend()));
    firstMatches_ = findLines(text_) == lines_;
    // The user's text between two lines, or before the first or after the
    // last, holds every place that typedAt may be.
    return *afterTyped;
}
