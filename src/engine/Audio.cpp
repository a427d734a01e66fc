/*
 * Loads sound files into named clips and plays them on whichever mixer channel is free. g_open
 * decides whether SDL_mixer is used at all; without it clips and play counts still work, silently.
 * Init belongs before LoadFolder, because a clip created without a chunk stays silent even if a
 * device opens later.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cctype>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

// Takes over the chunk, which the destructor frees; null is allowed and means a silent clip.
AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : m_name(std::move(name)), m_chunk(chunk) {}

AudioClip::~AudioClip() {
  // Safe after Mix_CloseAudio as well: the mixer only frees the chunk's own memory then.
  if (m_chunk) Mix_FreeChunk(m_chunk);
}

namespace Audio {

namespace {
bool g_open = false;
int g_playCount = 0;
std::string g_lastPlayed;

// Only the path is lowered, so ext must be given in lower case: "Hit.WAV" matches ".wav". The cast
// keeps bytes above 127 from reaching tolower as negative values.
bool HasExtension(const std::string& path, const char* ext) {
  size_t n = std::strlen(ext);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
  return true;
}
}  // namespace

void Init() {
  if (g_open) return;
  // On failure g_open stays false, so a later Init tries again.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No audio device, sounds are silent: ") + Mix_GetError());
    return;
  }
  Mix_AllocateChannels(16);
  g_open = true;
}

void Shutdown() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  g_open = false;
}

bool Available() { return g_open; }

std::vector<AudioClipPtr> LoadFolder(const std::string& resourceFolder) {
  std::vector<AudioClipPtr> clips;
  for (const std::string& path : Resources::ListFolder(resourceFolder)) {
    if (!HasExtension(path, ".wav") && !HasExtension(path, ".ogg")) continue;
    size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The extension test above guarantees a dot, and just the last part is cut: "sfx/pop.low.wav"
    // becomes "pop.low".
    name = name.substr(0, name.rfind('.'));
    // SDL_mixer decodes clips only into an open device's format; without one the clip is kept
    // by name and plays silently.
    Mix_Chunk* chunk = nullptr;
    if (g_open) {
      chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) Log::Warning("Failed to load sound " + path + ": " + Mix_GetError());
    }
    clips.push_back(std::make_shared<AudioClip>(name, chunk));
  }
  return clips;
}

void PlayOneShot(const AudioClipPtr& clip) {
  if (!clip) return;
  // Counted before the device and chunk are tested, so silent plays show up too.
  ++g_playCount;
  g_lastPlayed = clip->name();
  // Channel -1 picks a free one of the 16 and 0 means no repeats. With all of them busy the sound
  // is dropped.
  if (g_open && clip->chunk()) Mix_PlayChannel(-1, clip->chunk(), 0);
}

int PlayCount() { return g_playCount; }
const std::string& LastPlayed() { return g_lastPlayed; }

}  // namespace Audio
}  // namespace engine
