#pragma once
#include <cstdint>

namespace engine {
namespace Random {
// Uniform in [min, max) for ints (min when max <= min), [min, max] for floats.
int Range(int min, int max);
float Range(float min, float max);
uint64_t Next64();
void Seed(uint64_t seed);
}  // namespace Random
}  // namespace engine
