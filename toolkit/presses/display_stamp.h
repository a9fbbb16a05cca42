#pragma once

#include <chrono>
#include <cstdint>

// The moment a display server gives an input event: milliseconds on its
// clock, cut to 32 bits as X cuts them, so that the stamps wrap every 49.7
// days. All arithmetic on stamps is modulo 2^32: stamps are compared by their
// difference, which is right while they are less than 24.8 days apart.
class DisplayStamp {
  public:
    // How far stamps of one clock are moved to be stamps of another.
    using Shift = std::chrono::duration<std::uint32_t, std::milli>;

    explicit constexpr DisplayStamp(std::uint32_t milliseconds)
        : milliseconds_(milliseconds)
    {
    }
    // The stamp that a clock reading has, in its whole milliseconds.
    template <class Duration>
    static constexpr DisplayStamp at(Duration sinceEpoch)
    {
        return DisplayStamp(static_cast<std::uint32_t>(
            std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count()));
    }

    friend constexpr std::chrono::milliseconds operator-(DisplayStamp later, DisplayStamp earlier)
    {
        return std::chrono::milliseconds(
            static_cast<std::int32_t>(later.milliseconds_ - earlier.milliseconds_));
    }
    friend constexpr DisplayStamp operator+(DisplayStamp stamp, Shift shift)
    {
        return DisplayStamp(stamp.milliseconds_ + shift.count());
    }
    friend constexpr DisplayStamp operator-(DisplayStamp stamp, std::chrono::milliseconds before)
    {
        return DisplayStamp(stamp.milliseconds_ - static_cast<std::uint32_t>(before.count()));
    }
    // The shift that moves `from` onto `to`.
    static constexpr Shift shiftBetween(DisplayStamp from, DisplayStamp to)
    {
        return Shift(to.milliseconds_ - from.milliseconds_);
    }
    friend constexpr bool operator==(DisplayStamp, DisplayStamp) = default;

  private:
    std::uint32_t milliseconds_;
};
