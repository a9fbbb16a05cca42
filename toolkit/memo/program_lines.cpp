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
    // An empty last line may be an empty program line.
    const bool newLine = (!text_.isEmpty() && !text_.endsWith('\n')) ||
                         (!lines_.empty() && lines_.back().end() == text_.size());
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

// Where the program lines [first, last) stand whole, each on a line of its
// own and in order, in `text`, a stretch of whole lines: for each, the first
// such line after the one before.
std::optional<std::vector<ProgramLines::Span>>
ProgramLines::findLines(QStringView text, LineIt first, LineIt last) const
{
    std::vector<Span> found;
    found.reserve(last - first);
    qsizetype start = 0;
    for (LineIt line = first; line != last && start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (text.sliced(start, end - start) == textOf(*line)) {
            found.push_back({start, end - start});
            ++line;
        }
        start = end + 1;
    }
    if (found.size() < static_cast<std::size_t>(last - first))
        return std::nullopt;
    return found;
}

// Whether findLines() finds the lines [first, last) where they stand, where
// it finds those before them there.
bool ProgramLines::firstMatchesFrom(LineIt first, LineIt last) const
{
    if (first == last)
        return true;
    const qsizetype start = first == lines_.begin() ? 0 : std::prev(first)->end() + 1;
    const auto found =
        findLines(QStringView(text_).sliced(start, std::prev(last)->end() - start), first, last);
    return found && std::equal(found->begin(), found->end(), first, [start](Span at, Span line) {
               return at.start + start == line.start;
           });
}

qsizetype ProgramLines::userEdit(const TextReplacement& reported, qsizetype cursor, bool restored)
{
    changes_.clear();
    tookEditAsMade_ = true;
    const TextReplacement edit = narrowed(text_, reported, cursor);
    if (edit.from == edit.to && edit.text.isEmpty())
        return cursor;
    if (takeAsItIs(edit, restored)) {
        changes_.push_back(edit);
        return cursor;
    }
    return replace(edit);
}

// Takes the edit as it is where the program lines stay whole after it, each
// on a line of its own, and those it left alone are found where they were:
// a copy that the edit wrote next to one of them must not stand in for it,
// unless the edit brings back a text the field held.
bool ProgramLines::takeAsItIs(const TextReplacement& edit, bool restored)
{
    // Where findLines() found every line where it stands, it finds those
    // wholly before the edit there again, and those after the first line
    // after it where that one moved; only the lines between are looked for.
    auto first = lines_.cbegin();
    auto last = lines_.cend();
    if (firstMatches_) {
        first = std::partition_point(lines_.cbegin(), lines_.cend(),
                                     [&](const Span& line) { return line.end() < edit.from; });
        last = std::partition_point(first, lines_.cend(),
                                    [&](const Span& line) { return line.start < edit.to; });
        last += last != lines_.cend();
    }
    const auto startOf = [this](LineIt line) {
        return line == lines_.cbegin() ? 0 : std::prev(line)->end() + 1;
    };
    // The lines [from, to) looked for in the edited text between the lines around them.
    const auto look = [&](LineIt from, LineIt to) {
        const qsizetype start = startOf(from);
        const qsizetype end = to == lines_.cend() ? text_.size() : std::prev(to)->end();
        return findLines(text_.sliced(start, edit.from - start) + edit.text +
                             text_.sliced(edit.to, end - edit.to),
                         from, to);
    };
    auto found = look(first, last);
    // A text brought back holds the lines whole, but where it repeats itself
    // the edit that brings it back may be read as one that breaks a line
    // around it: then the lines are looked for in the whole text.
    if (!found && restored && (first != lines_.cbegin() || last != lines_.cend())) {
        first = lines_.cbegin();
        last = lines_.cend();
        found = look(first, last);
    }
    if (!found)
        return false;
    const qsizetype start = startOf(first);
    const qsizetype shift = edit.text.size() - (edit.to - edit.from);
    bool inPlace = true;
    for (std::size_t i = 0; inPlace && i < found->size(); ++i) {
        const Span& line = first[i];
        const qsizetype at = start + (*found)[i].start;
        inPlace = !(line.end() <= edit.from && at != line.start) &&
                  !(line.start >= edit.to && at != line.start + shift);
    }
    if (!inPlace && !restored)
        return false;
    text_.replace(edit.from, edit.to - edit.from, edit.text);
    auto line = lines_.begin() + (first - lines_.cbegin());
    for (const Span& at : *found)
        (line++)->start = start + at.start;
    for (; line != lines_.end(); ++line)
        line->start += shift;
    // Where a copy stands in for a line, those after it may be found
    // elsewhere too.
    firstMatches_ = inPlace || firstMatchesFrom(lines_.begin(), lines_.end());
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
    for (auto line = std::partition_point(lines_.begin(), lines_.end(),
                                          [from](const Span& span) { return span.end() < from; });
         line != lines_.end() && line->start < to; ++line) {
        if (line->start > from)
            add(from, line->start, afterLine, true);
        from = std::max(from, line->end());
        afterLine = from == line->end();
    }
    if (from < to)
        add(from, to, afterLine, false);
    return user.join('\n');
}

qsizetype ProgramLines::replace(const TextReplacement& edit)
{
    // What was typed goes into the user's text, never inside a program line.
    const auto containing = std::partition_point(
        lines_.begin(), lines_.end(), [&](const Span& line) { return line.end() <= edit.from; });
    const qsizetype typedAt = containing != lines_.end() && containing->start < edit.from
                                  ? containing->end()
                                  : edit.from;
    // The user's text before each program line, and after the last: those
    // from `first` to `last` are all that the edit may change.
    const std::size_t count = lines_.size();
    const std::size_t first = std::partition_point(lines_.begin(), lines_.end(),
                                                   [&](const Span& line) {
                                                       return line.start < edit.from;
                                                   }) -
                              lines_.begin();
    const qsizetype reach = std::max(edit.to, typedAt);
    const std::size_t last = std::partition_point(lines_.begin() + first, lines_.end(),
                                                  [&](const Span& line) {
                                                      return line.end() <= reach;
                                                  }) -
                             lines_.begin();
    const qsizetype regionStart = first > 0 ? lines_[first - 1].end() : 0;
    const qsizetype regionEnd = last < count ? lines_[last].start : text_.size();

    QString repaired;
    std::vector<Span> lines;
    std::vector<TextReplacement> changed;
    std::optional<qsizetype> afterTyped;
    qsizetype userStart = regionStart;
    for (std::size_t i = first; i <= last; ++i) {
        const bool afterLine = i > 0;
        const bool beforeLine = i < count;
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
            afterTyped = regionStart + repaired.size() + breakBefore + *typedEnd;
        const QString before = text_.sliced(userStart, userEnd - userStart);
        if (user != before) {
            TextReplacement change = difference(before, user, user.size());
            change.from += userStart;
            change.to += userStart;
            changed.push_back(std::move(change));
        }
        repaired += user;
        if (i < last) {
            lines.push_back({regionStart + repaired.size(), lines_[i].length});
            repaired += textOf(lines_[i]);
            userStart = lines_[i].end();
        }
    }

    const qsizetype from = std::min(edit.from, regionStart);
    const qsizetype to = std::max(edit.to, regionEnd);
    tookEditAsMade_ = text_.sliced(from, edit.from - from) + edit.text +
                          text_.sliced(edit.to, to - edit.to) ==
                      text_.sliced(from, regionStart - from) + repaired +
                          text_.sliced(regionEnd, to - regionEnd);
    text_.replace(regionStart, regionEnd - regionStart, repaired);
    std::copy(lines.begin(), lines.end(), lines_.begin() + first);
    for (auto line = lines_.begin() + last; line != lines_.end(); ++line)
        line->start += repaired.size() - (regionEnd - regionStart);
    // From the end, so that each change leaves the places of those still to make.
    changes_.insert(changes_.end(), std::make_move_iterator(changed.rbegin()),
                    std::make_move_iterator(changed.rend()));
    // Where findLines() found every line where it stands, it still does so
    // before and after the lines the edit may have moved.
    firstMatches_ = firstMatches_ ? firstMatchesFrom(lines_.begin() + first,
                                                     lines_.begin() + std::min(last + 1, count))
                                  : firstMatchesFrom(lines_.begin(), lines_.end());
    // The user's text between two lines, or before the first or after the
    // last, holds every place that typedAt may be.
    return *afterTyped;
}
