#pragma once

#include <QString>

// One stretch of a text replaced: [from, to) of the text before became `text`.
struct TextReplacement {
    qsizetype from;
    qsizetype to;
    QString text;
};

// The smallest single replacement that turns `before` into `after`. Where a
// repeated stretch leaves it open where the change lies, it is taken to end
// at `cursor` in `after`, where an edit leaves the cursor, as near as can be.
TextReplacement difference(const QString& before, const QString& after, qsizetype cursor);

// The same for the text that `edit` makes of `before`, in time that grows
// with the edit and the repeats around it, not with the text.
TextReplacement narrowed(const QString& before, const TextReplacement& edit, qsizetype cursor);
