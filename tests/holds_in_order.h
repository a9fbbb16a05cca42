#pragma once

#include <QString>
#include <QStringList>

// Whether `lines` stand in `text` in order, each as a whole line of its own.
inline bool holdsInOrder(const QString& text, const QStringList& lines)
{
    auto next = lines.begin();
    for (const QString& line : text.split('\n')) {
        if (next != lines.end() && line == *next)
            ++next;
    }
    return next == lines.end();
}
