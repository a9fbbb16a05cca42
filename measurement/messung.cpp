#include "measurement/messung.h"

#include "measurement/number_text.h"

#include <cmath>
#include <utility>

namespace {

// Index of the two-second class of a gap: its whole seconds rounded half to
// even, two per class, everything from 38 s on in the last one. Negative gaps
// (only a fake clock going back gives them) count in the first class.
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

TMessung::TMessung(TUhr uhr)
    : uhr_(std::move(uhr))
{
}

std::optional<TEreignisTexte> TMessung::Ereignis()
{
    // One reading ends this gap and starts the next, so no time is lost between them.
    const std::chrono::milliseconds jetzt = uhr_();
    if (!gestartet_) {
        gestartet_ = true;
        letzte_zeit_ = jetzt;
        return std::nullopt;
    }
    ++anzahl_;
    abstand_ = sekunden(jetzt - letzte_zeit_);
    letzte_zeit_ = jetzt;
    ++intervalle_[klasse(abstand_)];
    summe_ += abstand_;
    mittelwert_ = summe_ / anzahl_;
    messwerte_.push_back({abstand_});
    return TEreignisTexte{"Abstand: " + FloatToStrF(abstand_, ffFixed, 6, 2) + " s",
                          FloatToStrF(mittelwert_, ffFixed, 8, 2)};
}
