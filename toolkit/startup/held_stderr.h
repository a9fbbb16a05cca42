#pragma once

// Standard error, held in a file in memory from construction: what the
// libraries below Qt print themselves (the Wayland client library, say) is
// passed on only when the platform starts.
class HeldStderr {
  public:
    HeldStderr();
    ~HeldStderr();
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Standard error back where it was, with or without what it held.
    void release(bool passOn);

  private:
    int held_ = -1;
    int saved_ = -1;
};
