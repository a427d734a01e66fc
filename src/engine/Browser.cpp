#include "engine/Browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"

namespace engine {
namespace Browser {

void ShowKeyboard() {
  EM_ASM({
    if (Module['storyStageShowKeyboard']) Module['storyStageShowKeyboard']();
  });
}

void HideKeyboard() {
  EM_ASM({
    if (Module['storyStageHideKeyboard']) Module['storyStageHideKeyboard']();
  });
}

float DevicePixelRatio() {
  // Under node (the test suite) there is no page and so no density to tell.
  return float(EM_ASM_DOUBLE({ return typeof window !== 'undefined' ? (window.devicePixelRatio || 1) : 0; }));
}

bool StoreChanges(int token) {
  return EM_ASM_INT({ return Module['storyStageStoreChanges'] ? Module['storyStageStoreChanges']($0) : 0; }, token) != 0;
}

}  // namespace Browser
}  // namespace engine

// Called by the page when it is hidden or left. A hidden page runs no more frames: the app hears
// that it goes away, as an app sent to the background on a phone does, and this frame lets it act
// on that before the page writes the data folder to lasting storage.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_page_hidden() {
  if (!engine::Engine::Exists()) return;
  SDL_Event ev{};
  ev.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&ev);
  engine::Engine::Instance().RunFrame();
}

// Called by the page when it is shown again: the app is back from the background and draws again
// (the browser's own event for it only says that the window is shown).
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_page_shown() {
  SDL_Event ev{};
  ev.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&ev);
}

// Called by the page with what its hidden text field received: typed text goes into the event
// queue as text input, in pieces that fit an event and never split a character.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_type_text(const char* utf8) {
  if (!utf8) return;
  size_t size = std::strlen(utf8);
  size_t start = 0;
  while (start < size) {
    size_t end = std::min(size, start + sizeof(SDL_TextInputEvent::text) - 1);
    while (end < size && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (end == start) break;  // not UTF-8
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::memcpy(ev.text.text, utf8 + start, end - start);
    SDL_PushEvent(&ev);
    start = end;
  }
}

// Backspace and Return from a keyboard that sends no key events of its own: a key press and
// release of the SDL key code.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_press_key(int keycode) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = SDL_Keycode(keycode);
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(SDL_Keycode(keycode));
    SDL_PushEvent(&ev);
  }
}

#else

namespace engine {
namespace Browser {

void ShowKeyboard() {}
void HideKeyboard() {}
float DevicePixelRatio() { return 0; }
bool StoreChanges(int) { return false; }

}  // namespace Browser
}  // namespace engine

#endif
