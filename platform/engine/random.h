#pragma once

// Seedable uniform random numbers. The same seed gives the same sequence on every platform and
// standard library: the generator is std::mt19937_64, whose output the language fixes, and the
// mapping to ranges is our own (the std distributions differ between libraries).

#include <cstdint>
#include <random>

namespace vornik::engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : _generator(seed) {}

    // Restarts the sequence, as a new Random(seed) would.
    void Seed(std::uint64_t seed) { _generator.seed(seed); }

    // Uniform in [a, b); a when b <= a. Unbiased over the whole int range.
    int Range(int a, int b);
    // Uniform in [a, b], both ends included; a when a == b. With b < a, uniform in [b, a].
    float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float Value();

  private:
    std::mt19937_64 _generator;
};

}  // namespace vornik::engine
