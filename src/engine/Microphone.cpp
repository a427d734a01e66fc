#include "engine/Microphone.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace Microphone {

namespace {

SDL_AudioDeviceID g_device = 0;
Problem g_injected = Problem::None;

#ifdef __EMSCRIPTEN__
// SDL asks the page for the stream when the device opens and says nothing when it is refused
// (it hears silence); the page's permission state tells. A page that is not a secure context
// has no microphone at all.
EM_JS(int, storystage_microphone_watch, (), {
  Module.storystageMicrophoneDenied = false;
  if (typeof window === 'undefined' || !window.isSecureContext || !navigator.mediaDevices ||
      !navigator.mediaDevices.getUserMedia)
    return 0;
  if (navigator.permissions && navigator.permissions.query)
    navigator.permissions.query({name : 'microphone'}).then(function(status) {
      var update = function() { if (status.state === 'denied') Module.storystageMicrophoneDenied = true; };
      update();
      status.onchange = update;
    }).catch(function() {});
  return 1;
});
EM_JS(int, storystage_microphone_refused, (), { return Module.storystageMicrophoneDenied ? 1 : 0; });
#endif

}  // namespace

Problem Open(int sampleRate) {
  Close();
#ifdef __EMSCRIPTEN__
  if (!storystage_microphone_watch()) {
    Log::Warning("No microphone: the page may not ask for one");
    return Problem::NoDevice;
  }
#endif
  // Its own hold on the sound system: the mixer's device may rest and close while this one runs.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound system for the microphone: ") + SDL_GetError());
    return Problem::NoDevice;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // a level meter that follows the voice closely
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (!g_device) {
    Log::Warning(std::string("No microphone: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Problem::NoDevice;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return Problem::None;
}

bool IsOpen() { return g_device != 0; }

Problem Take(std::vector<int16_t>& out) {
  if (!g_device) return Problem::NoDevice;
  Problem problem = g_injected;
  g_injected = Problem::None;
#ifdef __EMSCRIPTEN__
  if (problem == Problem::None && storystage_microphone_refused()) problem = Problem::Refused;
#endif
  if (problem == Problem::None && SDL_GetAudioDeviceStatus(g_device) == SDL_AUDIO_STOPPED) problem = Problem::Lost;
  if (problem != Problem::None) {
    Log::Warning("The microphone stopped");
    Close();
    return problem;
  }
  const Uint32 bytes = SDL_GetQueuedAudioSize(g_device) & ~Uint32(1);
  if (bytes == 0) return Problem::None;
  const size_t at = out.size();
  out.resize(at + bytes / 2);
  const Uint32 got = SDL_DequeueAudio(g_device, out.data() + at, bytes);
  out.resize(at + got / 2);
  return Problem::None;
}

void Close() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void FailNextTake(Problem problem) { g_injected = problem; }

}  // namespace Microphone
}  // namespace engine
