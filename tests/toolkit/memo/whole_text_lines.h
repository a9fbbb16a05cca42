#pragma once

#include "toolkit/memo/text_difference.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rule that keeps the program's lines whole, read off the whole text at
// every edit, as plainly as it can be said: the model that the field, which
// reads only what an edit touches, must agree with.
class WholeTextLines {
  public:
    const QString& text() const { return text_; }

    void append(const QString& line)
    {
        if ((!text_.isEmpty() && !text_.endsWith('\n')) ||
            (!lines_.empty() && lines_.back().start + lines_.back().text.size() == text_.size()))
            text_ += '\n';
        lines_.push_back({text_.size(), line});
        text_ += line;
    }

    // The text that the edit left, with the cursor at `cursor`, made right;
    // returns where the cursor goes.
    qsizetype userEdit(const QString& edited, qsizetype cursor)
    {
        if (edited == text_)
            return cursor;
        const TextReplacement edit = difference(text_, edited, cursor);
        // Taken as it is where each line is found, the first line after the
        // one before that reads the same, and those wholly before or after
        // the edit where they were.
        const qsizetype shift = edit.text.size() - (edit.to - edit.from);
        const QStringList editedLines = edited.split('\n');
        std::vector<qsizetype> found;
        qsizetype start = 0;
        for (const QString& line : editedLines) {
            if (found.size() < lines_.size() && line == lines_[found.size()].text)
                found.push_back(start);
            start += line.size() + 1;
        }
        bool taken = found.size() == lines_.size();
        for (std::size_t i = 0; taken && i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            taken = !(line.start + line.text.size() <= edit.from && found[i] != line.start) &&
                    !(line.start >= edit.to && found[i] != line.start + shift);
        }
        if (taken) {
            text_ = edited;
            for (std::size_t i = 0; i < lines_.size(); ++i)
                lines_[i].start = found[i];
            return cursor;
        }
        return rebuilt(edit);
    }

  private:
    struct Line {
        qsizetype start;
        QString text;
    };

    // The user's text of text_[from, to) that the edit left.
    QString kept(const TextReplacement& edit, qsizetype from, qsizetype to) const
    {
        QString user;
        for (qsizetype at = from; at < to; ++at) {
            if (at < edit.from || at >= edit.to)
                user += text_[at];
        }
        return user;
    }

    // Each stretch of the user's text between the lines, the edit applied to
    // it, with the fewest line breaks around the lines.
    qsizetype rebuilt(const TextReplacement& edit)
    {
        qsizetype typedAt = edit.from;
        for (const Line& line : lines_) {
            if (line.start < typedAt && typedAt < line.start + line.text.size())
                typedAt = line.start + line.text.size();
        }
        QString text;
        std::optional<qsizetype> cursor;
        qsizetype userStart = 0;
        for (std::size_t i = 0; i <= lines_.size(); ++i) {
            const bool afterLine = i > 0;
            const bool beforeLine = i < lines_.size();
            const qsizetype userEnd = beforeLine ? lines_[i].start : text_.size();
            QString user = kept(edit, userStart, userEnd);
            std::optional<qsizetype> typedEnd;
            if (!cursor && userStart <= typedAt && typedAt <= userEnd) {
                const QString head = kept(edit, userStart, typedAt) + edit.text;
                typedEnd = head.size();
                user = head + kept(edit, typedAt, userEnd);
            }
            const bool breakBefore =
                afterLine && !user.startsWith('\n') && (beforeLine || !user.isEmpty());
            if (breakBefore)
                user.prepend('\n');
            if (beforeLine && !user.isEmpty() && !user.endsWith('\n'))
                user += '\n';
            if (typedEnd)
                cursor = text.size() + breakBefore + *typedEnd;
            text += user;
            if (beforeLine) {
                userStart = lines_[i].start + lines_[i].text.size();
                lines_[i].start = text.size();
                text += lines_[i].text;
            }
        }
        text_ = text;
        return *cursor;
    }

    QString text_;
    std::vector<Line> lines_;
};
