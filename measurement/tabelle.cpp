/*
 * Turns the class counters into display lines, lowest class first, with the open-ended class last.
 */
#include "measurement/messung.h"

#include "measurement/number_text.h"

std::vector<std::string> TMessung::Tabelle() const
{
    std::vector<std::string> zeilen;
    zeilen.reserve(Klassen);
    for (std::int32_t j = 1; j < std::int32_t{Klassen}; ++j) {
        // Class 3, for example, reads "4 .. 6" and takes its count from index 2.
        zeilen.push_back("Intervall " + IntToStr(2 * j - 2) + " .. " + IntToStr(2 * j) +
                         " s :" + IntToStr(intervalle_[j - 1]));
    }
    zeilen.push_back("Intervall " + IntToStr(2 * std::int32_t{Klassen} - 2) +
                     " .. maximum s :" + IntToStr(intervalle_[Klassen - 1]));
    return zeilen;
}
