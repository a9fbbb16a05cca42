#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// One recorded gap, in seconds.
struct TMesswert {
    double wert;
};

struct TEreignisTexte {
    std::string zeile;
    std::string mittelwert;
};

struct TStatistikTexte {
    std::string stabw;
    std::string minimum;
    std::string maximum;
};

// The gaps between events: the first event starts the measurement, every later
// one records the time since the event before it.
class TMessung {
  public:
    static constexpr std::size_t Klassen = 20;

    // The event at `zeitpunkt`, in whole milliseconds on one steady clock for
    // all events. Nothing on the first event; afterwards the gap line and the
    // mean text.
    std::optional<TEreignisTexte> Ereignis(std::chrono::milliseconds zeitpunkt);
    // The class counts as twenty lines, one per two-second class.
    std::vector<std::string> Tabelle() const;
    // The gaps counted in each class, in the order of the lines.
    const std::array<std::int32_t, Klassen>& Intervalle() const { return intervalle_; }
    // Sample standard deviation, minimum and maximum of the gaps. Texts that are
    // undefined for the gaps so far (all three without a gap, the deviation with
    // one) are empty.
    TStatistikTexte Statistik() const;

  private:
    // Unset until the first event starts the measurement.
    std::optional<std::chrono::milliseconds> letzte_zeit_;
    double abstand_ = 0;
    std::int32_t anzahl_ = 0;
    double summe_ = 0;
    double mittelwert_ = 0;
    // Counter j at index j - 1.
    std::array<std::int32_t, Klassen> intervalle_{};
    std::deque<TMesswert> messwerte_;
};
