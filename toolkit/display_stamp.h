#pragma once

#include <chrono>
#include <cstdint>

// The moment a display server gives an input event: milliseconds on its
// clock, cut to 32 bits as X cuts them, so that the stamps wrap every 49.7
// days. Stamps are compared by their difference, which is right while they
// are less than 24.8 days apart.
class DisplayStamp {
  public:
    explicit constexpr DisplayStamp(std::uint32_t milliseconds)
        : milliseconds_(milliseconds)
    {
    }

    friend constexpr std::chrono::milliseconds operator-(DisplayStamp later, DisplayStamp earlier)
    {
        return std::chrono::milliseconds(
            static_cast<std::int32_t>(later.milliseconds_ - earlier.milliseconds_));
    }
    friend constexpr bool operator==(DisplayStamp, DisplayStamp) = default;

  private:
    std::uint32_t milliseconds_;
};
