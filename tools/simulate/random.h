// A small deterministic random source, so that a scenario and a seed always give
// the same log on every platform's standard library.
#pragma once
#include <cmath>
#include <cstdint>

namespace sim {

struct Random {
    uint64_t state;
};

inline uint64_t next_u64(Random* r) {
    uint64_t z = (r->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, 1).
inline double next_uniform(Random* r) {
    return static_cast<double>(next_u64(r) >> 11) * 0x1.0p-53;
}

// Standard normal (Box-Muller).
inline double next_gaussian(Random* r) {
    const double u1 = 1.0 - next_uniform(r), u2 = next_uniform(r);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace sim
