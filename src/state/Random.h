#pragma once
// The pseudo-random generator of production: 15-bit numbers from a linear
// congruential generator, seeded from the clock at the start of every run.

#include <cstdint>

class Random {
 public:
  void seed(uint32_t value) { state_ = value; }
  // 0 to 32767.
  uint16_t next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<uint16_t>((state_ >> 16) & 0x7FFF);
  }
  // One draw modulo count (count at least 1).
  uint16_t below(uint16_t count) { return static_cast<uint16_t>(next() % count); }

 private:
  uint32_t state_ = 1;
};
