/*
 * Shrinks a replacement to what really changed by counting the characters that stay the same at
 * each end. The general case takes the whole text as one edit, so both functions share the same
 * scan. The edited text is read through index arithmetic, and only the changed stretch is copied
 * out.
 */
#include "toolkit/memo/text_difference.h"

#include <algorithm>

TextReplacement difference(const QString& before, const QString& after, qsizetype cursor)
{
    return narrowed(before, {0, before.size(), after}, cursor);
}

TextReplacement narrowed(const QString& before, const TextReplacement& edit, qsizetype cursor)
{
    const qsizetype removed = edit.to - edit.from;
    const qsizetype typedEnd = edit.from + edit.text.size();
    const qsizetype afterSize = before.size() - removed + edit.text.size();
    // The text after the edit, read where it is.
    const auto after = [&](qsizetype at) {
        if (at < edit.from)
            return before[at];
        if (at < typedEnd)
            return edit.text[at - edit.from];
        return before[at - typedEnd + edit.to];
    };
    const auto afterText = [&](qsizetype from, qsizetype to) {
        // Clamps the wanted range to one piece's place in the edited text, so a piece outside it
        // adds nothing.
        const auto part = [&](QStringView text, qsizetype start, qsizetype end) {
            const qsizetype partFrom = std::clamp(from, start, end);
            return text.sliced(partFrom - start, std::clamp(to, start, end) - partFrom);
        };
        QString text;
        text.reserve(to - from);
        text += part(before, 0, edit.from);
        text += part(edit.text, edit.from, typedEnd);
        text += part(QStringView(before).sliced(edit.to), typedEnd, afterSize);
        return text;
    };

    // Outside the edit both read the same already.
    const qsizetype shorter = std::min(before.size(), afterSize);
    qsizetype samePrefix = edit.from;
    while (samePrefix < shorter && before[samePrefix] == after(samePrefix))
        ++samePrefix;
    qsizetype sameSuffix = before.size() - edit.to;
    while (sameSuffix < shorter &&
           before[before.size() - 1 - sameSuffix] == after(afterSize - 1 - sameSuffix))
        ++sameSuffix;

    qsizetype from = samePrefix;
    if (samePrefix + sameSuffix > shorter) {
        // Only an insertion or a deletion overlaps itself, and any start
        // between these two gives the same text.
        const qsizetype inserted = std::max<qsizetype>(0, afterSize - before.size());
        // Inserting "a" into "aa" with the cursor at 2 allows starts 0 to 2; 2 - 1 picks 1, so the
        // insertion ends at the cursor.
        from = std::clamp(cursor - inserted, shorter - sameSuffix, samePrefix);
    }
    // Characters already counted in the prefix must not count again, or the end would fall before
    // `from`.
    const qsizetype keptSuffix = std::min(sameSuffix, shorter - from);
    return {from, before.size() - keptSuffix, afterText(from, afterSize - keptSuffix)};
}
