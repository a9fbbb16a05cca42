#include "measurement/messung.h"

#include "measurement/number_text.h"

#include <cmath>
#include <utility>

namespace {

// Index of the two-second class of a gap: its whole seconds rounded half to
// even, two per class, everything from 38 s on in the last one. Negative gaps
// (only times that go back give them) count in the first class.
std::size_t klasse(double sekunden)
{
    const std::int64_t k = std::llrint(sekunden) / 2;
    if (k < 0)
        return 0;
    return k >= std::int64_t{TMessung::Klassen - 1} ? TMessung::Klassen - 1
                                                    : static_cast<std::size_t>(k);
}

// A gap in seconds, as the program shows and counts it.
double sekunden(std::chrono::milliseconds abstand)
{
    return std::chrono::duration<double>(abstand).count();
}

} // namespace

std::optional<TEreignisTexte> TMessung::Ereignis(std::chrono::milliseconds zeitpunkt)
{
    const std::optional<std::chrono::milliseconds> davor = std::exchange(letzte_zeit_, zeitpunkt);
    if (!davor)
        return std::nullopt;
    ++anzahl_;
    abstand_ = sekunden(zeitpunkt - *davor);
    ++intervalle_[klasse(abstand_)];
    summe_ += abstand_;
    mittelwert_ = summe_ / anzahl_;
    messwerte_.push_back({abstand_});
    return TEreignisTexte{"Abstand: " + FloatToStrF(abstand_, ffFixed, 6, 2) + " s",
                          FloatToStrF(mittelwert_, ffFixed, 8, 2)};
}
