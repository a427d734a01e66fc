#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <limits>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : m_name(std::move(name)), m_chunk(chunk) {}

AudioClip::~AudioClip() {
  // Safe after Mix_CloseAudio as well: the mixer only frees the chunk's own memory then.
  if (m_chunk) Mix_FreeChunk(m_chunk);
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
  Mix_CloseAudio();
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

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
}  // namespace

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
