#include "measurement/messung.h"

#include "measurement/number_text.h"

#include <cmath>

TStatistikTexte TMessung::Statistik() const
{
    if (messwerte_.empty())
        return {};
    double minimum = messwerte_.front().wert;
    double maximum = minimum;
    double quadratsumme = 0;
    for (const TMesswert& m : messwerte_) {
        if (m.wert > maximum)
            maximum = m.wert;
        if (m.wert < minimum)
            minimum = m.wert;
        const double abweichung = m.wert - mittelwert_;
        quadratsumme += abweichung * abweichung;
    }
    const auto text = [](double wert) { return FloatToStrF(wert, ffFixed, 6, 2); };
    std::string stabw;
    if (anzahl_ > 1)
        stabw = text(std::sqrt(1.0 / (anzahl_ - 1) * quadratsumme));
    return {stabw, text(minimum), text(maximum)};
}
