#pragma once
// The stored audio of a recorded sound: a WAV file (RIFF, PCM, mono, 16-bit little-endian),
// which SDL and every sound tool reads. The writer makes the plain 44-byte-header form; the
// reader takes only that kind of audio and refuses anything else with a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace data {
namespace SoundFormat {

std::vector<uint8_t> WriteWav(const std::vector<int16_t>& samples, int sampleRate);

// The samples of a mono 16-bit PCM WAV at `sampleRate` holding at most `maxSamples`; nullopt
// with *error saying why when it is not one. Chunks other than "fmt " and "data" are passed over.
std::optional<std::vector<int16_t>> ReadWav(const std::vector<uint8_t>& bytes, int sampleRate, size_t maxSamples,
                                            std::string* error = nullptr);

}  // namespace SoundFormat
}  // namespace data
