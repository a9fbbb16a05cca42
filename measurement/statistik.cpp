#include "measurement/messung.h"

#include "measurement/number_text.h"

#include <cmath>

namespace {

struct Streuung {
    double minimum;
    double maximum;
    double quadratsumme; // of the deviations from the mean
};

// One pass over a non-empty gap list. Kept apart from the text formatting so
// that the compiler holds the running values in registers.
Streuung streuung(const std::deque<TMesswert>& messwerte, double mittelwert)
{
    Streuung s{messwerte.front().wert, messwerte.front().wert, 0};
    for (const TMesswert& m : messwerte) {
        const double wert = m.wert;
        s.maximum = wert > s.maximum ? wert : s.maximum;
        s.minimum = wert < s.minimum ? wert : s.minimum;
        const double abweichung = wert - mittelwert;
        s.quadratsumme += abweichung * abweichung;
    }
    return s;
}

std::string text(double wert)
{
    return FloatToStrF(wert, ffFixed, 6, 2);
}

} // namespace

TStatistikTexte TMessung::Statistik() const
{
    if (messwerte_.empty())
        return {};
    const Streuung s = streuung(messwerte_, mittelwert_);
    std::string stabw;
    if (anzahl_ > 1)
        stabw = text(std::sqrt(1.0 / (anzahl_ - 1) * s.quadratsumme));
    return {stabw, text(s.minimum), text(s.maximum)};
}
