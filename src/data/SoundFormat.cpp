/*
 * Converts between 16-bit samples and WAV bytes, assembling every number byte by byte so the
 * result does not depend on the machine's byte order. The writer emits a fixed header and then the
 * samples. The reader walks the chunks, checks the format chunk against what the caller expects,
 * and returns at the first data chunk.
 */
#include "data/SoundFormat.h"

#include <cstring>

namespace data {
namespace SoundFormat {

namespace {

// Low byte first: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

}  // namespace

std::vector<uint8_t> WriteWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + dataBytes - 8.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(sampleRate));
  // Bytes per second: a rate of 22050 gives 44100. The next two fields are bytes per sample and
  // bits per sample.
  Put32(out, uint32_t(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, uint16_t(s));
  return out;
}

std::optional<std::vector<int16_t>> ReadWav(const std::vector<uint8_t>& bytes, int sampleRate, size_t maxSamples,
                                            std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<int16_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (error) error->clear();
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return fail("not a WAV file");
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= n) {
    const uint8_t* chunk = b + at;
    const size_t size = Get32(chunk + 4);
    // The loop condition guarantees n - at >= 8, so this subtraction cannot wrap, and body stays
    // within the file for the whole chunk.
    if (size > n - at - 8) return fail("a chunk runs past the end of the file");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("the format chunk is too short");
      if (Get16(body) != 1) return fail("not PCM audio");
      if (Get16(body + 2) != 1) return fail("not mono: " + std::to_string(Get16(body + 2)) + " channels");
      if (Get32(body + 4) != uint32_t(sampleRate))
        return fail("sample rate " + std::to_string(Get32(body + 4)) + ", its document says " + std::to_string(sampleRate));
      if (Get16(body + 14) != 16 || Get16(body + 12) != 2) return fail("not 16-bit samples");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("the samples come before their format");
      if (size % 2) return fail("an odd number of sample bytes");
      // Checked before the vector is allocated, so the caller's limit also bounds the memory
      // taken. An empty data chunk passes and yields an empty vector, not nullopt.
      if (size / 2 > maxSamples) return fail(std::to_string(size / 2) + " samples, more than " + std::to_string(maxSamples));
      std::vector<int16_t> samples(size / 2);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(Get16(body + 2 * i));
      return samples;
    }
    // A chunk of size 5 advances by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  return fail(haveFormat ? "no samples" : "no format");
}

}  // namespace SoundFormat
}  // namespace data
