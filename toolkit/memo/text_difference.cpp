#include "toolkit/memo/text_difference.h"

#include <algorithm>

TextReplacement difference(const QString& before, const QString& after, qsizetype cursor)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    const auto prefix = std::mismatch(before.begin(), before.begin() + shorter, after.begin());
    const auto suffix = std::mismatch(before.rbegin(), before.rbegin() + shorter, after.rbegin());
    const qsizetype samePrefix = prefix.first - before.begin();
    const qsizetype sameSuffix = suffix.first - before.rbegin();

    qsizetype from = samePrefix;
    if (samePrefix + sameSuffix > shorter) {
        // Only an insertion or a deletion overlaps itself, and any start
        // between these two gives the same text.
        const qsizetype inserted = std::max<qsizetype>(0, after.size() - before.size());
        from = std::clamp(cursor - inserted, shorter - sameSuffix, samePrefix);
    }
    const qsizetype keptSuffix = std::min(sameSuffix, shorter - from);
    return {from, before.size() - keptSuffix, after.mid(from, after.size() - keptSuffix - from)};
}
