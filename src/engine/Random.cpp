/*
 * Draws its values from one shared 64-bit Mersenne Twister, seeded from the system on first use;
 * Seed restarts its sequence.
 */
#include "engine/Random.h"

#include <random>

namespace engine {
namespace Random {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}
}  // namespace

int Range(int min, int max) {
  if (max <= min) return min;
  // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Generator());
}

float Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  float v = dist(Generator());
  return v > max ? max : v;
}

uint64_t Next64() { return Generator()(); }

void Seed(uint64_t seed) { Generator().seed(seed); }

}  // namespace Random
}  // namespace engine
