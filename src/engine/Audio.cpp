#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace Audio {
namespace {
// The clips made from samples, whose decoded copies go when the device rests.
std::vector<AudioClip*>& Decodable() {
  static std::vector<AudioClip*> clips;
  return clips;
}
}  // namespace
bool OpenDevice();
void Register(AudioClip* clip) { Decodable().push_back(clip); }
void Unregister(AudioClip* clip) { std::erase(Decodable(), clip); }
}  // namespace Audio

// Takes over the chunk, which the destructor frees; null is allowed and means a silent clip.
AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : m_name(std::move(name)), m_chunk(chunk) {}

AudioClip::~AudioClip() {
  if (!m_samples.empty()) Audio::Unregister(this);
  // Safe after Mix_CloseAudio as well: the mixer only frees the chunk's own memory then.
  if (m_chunk) Mix_FreeChunk(m_chunk);
}


AudioClip::AudioClip(std::string name, std::vector<short> samples, int rate)
    : m_name(std::move(name)), m_chunk(nullptr), m_samples(std::move(samples)), m_rate(rate) {
  if (!m_samples.empty()) Audio::Register(this);
}

Mix_Chunk* AudioClip::chunk() {
  if (m_chunk || m_samples.empty() || !Audio::OpenDevice()) return m_chunk;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, m_rate, format, Uint8(channels), frequency) < 0) {
    Log::Warning("Cannot convert sound " + m_name + ": " + SDL_GetError());
    return nullptr;
  }
  cvt.len = int(m_samples.size() * sizeof(short));
  cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(cvt.len) * size_t(cvt.len_mult)));
  if (!cvt.buf) return nullptr;
  SDL_memcpy(cvt.buf, m_samples.data(), size_t(cvt.len));
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  const Uint32 bytes = Uint32(cvt.needed ? cvt.len_cvt : cvt.len);
  // The conversion needed room for its steps; the clip keeps only its result.
  Uint8* exact = static_cast<Uint8*>(SDL_realloc(cvt.buf, bytes));
  m_chunk = Mix_QuickLoad_RAW(exact ? exact : cvt.buf, bytes);
  if (m_chunk) m_chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
  return m_chunk;
}

void AudioClip::Release() {
  if (m_samples.empty() || !m_chunk) return;
  Mix_FreeChunk(m_chunk);
  m_chunk = nullptr;
}

namespace Audio {

namespace {
bool g_available = false;  // a device opened at Init, in the format the clips are decoded to
bool g_open = false;       // the device is open now
int g_frequency = 0;       // the format it opened in, asked for exactly when it opens again
Uint16 g_format = 0;
int g_channels = 0;
double g_quietAt = 0;      // when the last clip played ends (steady clock seconds)
int g_playCount = 0;
int g_silenced = 0;  // Silence(true) calls not yet ended
std::string g_lastPlayed;

constexpr int CHANNELS = 16;
constexpr int CHUNK_SIZE = 1024;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool HasExtension(const std::string& path, const char* ext) {
  size_t n = std::strlen(ext);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
  return true;
}

// Mix_CloseAudio leaves the sound system up; what the mixer started is ended here too.
void CloseDevice() {
  Mix_HaltChannel(-1);
  for (AudioClip* clip : Decodable()) clip->Release();
  Mix_CloseAudio();
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

}  // namespace

// Opens the device again after a rest, in the format the clips were decoded to.
bool OpenDevice() {
  if (g_open) return true;
  if (!g_available) return false;
  if (Mix_OpenAudioDevice(g_frequency, g_format, g_channels, CHUNK_SIZE, nullptr, 0) != 0) {
    Log::Warning(std::string("The audio device did not open again, sounds are silent: ") + Mix_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(CHANNELS);
  g_open = true;
  return true;
}

void Init() {
  if (g_available) return;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, CHUNK_SIZE) != 0) {
    Log::Warning(std::string("No audio device, sounds are silent: ") + Mix_GetError());
    // Nothing will play: no sound system left running for nothing (its device watch wakes).
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_QuerySpec(&g_frequency, &g_format, &g_channels);
  Mix_AllocateChannels(CHANNELS);
  g_available = g_open = true;
  g_quietAt = Now();
}

void Shutdown() {
  if (g_open) CloseDevice();
  g_available = false;
}

bool Available() { return g_available; }
bool DeviceOpen() { return g_open; }

double Rest(double linger) {
  if (!g_open) return std::numeric_limits<double>::infinity();
  const double left = g_quietAt + linger - Now();
  if (left > 0) return left;
  // A clip may run a little past its reckoned end.
  if (Mix_Playing(-1) > 0) return 0.1;
  CloseDevice();
  return std::numeric_limits<double>::infinity();
}

std::vector<AudioClipPtr> LoadFolder(const std::string& resourceFolder) {
  std::vector<AudioClipPtr> clips;
  for (const std::string& path : Resources::ListFolder(resourceFolder)) {
    if (!HasExtension(path, ".wav") && !HasExtension(path, ".ogg")) continue;
    size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.rfind('.'));
    // SDL_mixer decodes clips only into an open device's format; without one the clip is kept
    // by name and plays silently.
    Mix_Chunk* chunk = nullptr;
    if (OpenDevice()) {
      chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) Log::Warning("Failed to load sound " + path + ": " + Mix_GetError());
    }
    clips.push_back(std::make_shared<AudioClip>(name, chunk));
  }
  return clips;
}

void Silence(bool on) { g_silenced += on ? 1 : -1; }
AudioClipPtr ClipFromSamples(std::string name, int rate, const int16_t* samples, size_t count) {
  Mix_Chunk* chunk = nullptr;
  const size_t bytes = count * 2;
  if (rate > 0 && count > 0 && bytes < 0x7fffff00u && OpenDevice()) {
    // A WAV in memory: SDL_mixer converts it to the device's format as it does a file.
    std::vector<uint8_t> wav(44 + bytes);
    auto put32 = [&wav](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) wav[at + i] = uint8_t(v >> (8 * i)); };
    auto put16 = [&wav](size_t at, uint16_t v) { wav[at] = uint8_t(v); wav[at + 1] = uint8_t(v >> 8); };
    std::memcpy(wav.data(), "RIFF", 4);
    put32(4, uint32_t(36 + bytes));
    std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(wav.data() + 36, "data", 4);
    put32(40, uint32_t(bytes));
    for (size_t i = 0; i < count; ++i) put16(44 + 2 * i, uint16_t(samples[i]));
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) Log::Warning(std::string("Failed to make a sound of speech: ") + Mix_GetError());
  }
  return std::make_shared<AudioClip>(std::move(name), chunk);
}

void PlayOneShot(const AudioClipPtr& clip) {
  if (!clip || g_silenced > 0) return;
  ++g_playCount;
  g_lastPlayed = clip->name();
  Mix_Chunk* chunk = clip->chunk();
  if (!chunk || !OpenDevice()) return;
  Mix_PlayChannel(-1, chunk, 0);
  const double bytesPerSecond = double(g_frequency) * g_channels * (SDL_AUDIO_BITSIZE(g_format) / 8);
  if (bytesPerSecond > 0) g_quietAt = std::max(g_quietAt, Now() + chunk->alen / bytesPerSecond);
}

int PlayCount() { return g_playCount; }
const std::string& LastPlayed() { return g_lastPlayed; }

}  // namespace Audio
}  // namespace engine
