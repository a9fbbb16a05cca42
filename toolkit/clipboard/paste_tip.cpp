#include "toolkit/clipboard/paste_tip.h"

#include <QLocale>
#include <QToolTip>

namespace {

// Long enough to read, and not in the way of the next click for long.
constexpr int TipShownMs = 4'000;

} // namespace

void showPasteTip(QWidget* field, QPoint at, qsizetype taken)
{
    QToolTip::showText(at,
                       taken == 0 ? QStringLiteral("Nichts eingefügt: die Zwischenablage antwortet nicht")
                                  : QStringLiteral("Eingefügt: nur die ersten %1 Zeichen")
                                        .arg(QLocale().toString(taken)),
                       field, {}, TipShownMs);
}
