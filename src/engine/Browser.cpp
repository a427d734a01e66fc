#include "engine/Browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Renderer.h"
#include "engine/TextInput.h"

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

void TellTextFields() {
  if (!Engine::Exists()) return;
  const Renderer& renderer = Engine::Instance().renderer();
  // Left, top, right and bottom of each, in the canvas element's pixels (the page scales them
  // to its CSS pixels as the canvas is shown).
  std::vector<float> edges;
  for (const Rect& r : TextInput::EditableRects()) {
    const Vec2 topLeft = renderer.CanvasToPixel({r.xMin(), r.yMax()});
    const Vec2 bottomRight = renderer.CanvasToPixel({r.xMax(), r.yMin()});
    edges.insert(edges.end(), {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  }
  static std::vector<float> told;
  if (edges == told) return;
  told = edges;
  EM_ASM({
    if (Module['storyStageTextFields']) Module['storyStageTextFields'](Array.from(HEAPF32.subarray($0 >> 2, ($0 >> 2) + $1)));
  }, edges.data(), int(edges.size()));
}

float DevicePixelRatio() {
  // Under node (the test suite) there is no page and so no density to tell.
  return float(EM_ASM_DOUBLE({ return typeof window !== 'undefined' ? (window.devicePixelRatio || 1) : 0; }));
}

bool StoreChanges(int token) {
  return EM_ASM_INT({ return Module['storyStageStoreChanges'] ? Module['storyStageStoreChanges']($0) : 0; }, token) != 0;
}

bool CanOfferFiles() {
  return EM_ASM_INT({ return Module['storyStageOfferFile'] ? 1 : 0; }) != 0;
}

bool OfferFile(const std::string& path, const std::string& name) {
  return EM_ASM_INT({
    return Module['storyStageOfferFile'] ? Module['storyStageOfferFile'](UTF8ToString($0), UTF8ToString($1)) : 0;
  }, path.c_str(), name.c_str()) != 0;
}

bool PickFile() {
  return EM_ASM_INT({ return Module['storyStagePickFile'] ? Module['storyStagePickFile']() : 0; }) != 0;
}

namespace {
int g_lastSpeech = 0;
std::vector<int> g_speechEnded;  // the lines the page said have ended, not yet asked about
}  // namespace

bool CanSpeak() {
  return EM_ASM_INT({ return Module['storyStageCanSpeak'] ? Module['storyStageCanSpeak']() : 0; }) != 0;
}

int Speak(const std::string& text) {
  const int number = ++g_lastSpeech;
  const int took = EM_ASM_INT({
    return Module['storyStageSpeak'] ? Module['storyStageSpeak'](UTF8ToString($0), $1) : 0;
  }, text.c_str(), number);
  return took ? number : 0;
}

bool SpeechEnded(int number) {
  auto at = std::find(g_speechEnded.begin(), g_speechEnded.end(), number);
  if (at == g_speechEnded.end()) return false;
  g_speechEnded.erase(at);
  return true;
}

void SpeechHasEnded(int number) {
  if (number > 0) g_speechEnded.push_back(number);
}

}  // namespace Browser
}  // namespace engine

// Called by the page when a line it was given has been said, or could not be (no voice).
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_speech_ended(int number) { engine::Browser::SpeechHasEnded(number); }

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

// Called by the page with its keyboard's composition so far (empty: cancelled), queued in order
// with the typed text as an input method's is, whole however long.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_compose_text(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTEDITING_EXT;
  ev.editExt.text = SDL_strdup(utf8 ? utf8 : "");  // freed where it is handled
  if (ev.editExt.text && SDL_PushEvent(&ev) != 1) SDL_free(ev.editExt.text);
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

// The data folder, where the page writes a file it hands in.
extern "C" EMSCRIPTEN_KEEPALIVE const char* storystage_data_path() {
  static std::string path;
  path = engine::Files::DataPath();
  return path.c_str();
}

// Called by the page with a file it wrote into the data folder's transfer folder (dropped on the
// page or picked): it comes in as a file dropped on the window.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_file_dropped(const char* path) {
  SDL_Event ev{};
  ev.type = SDL_DROPFILE;
  ev.drop.file = SDL_strdup(path ? path : "");  // freed where it is handled
  if (ev.drop.file && SDL_PushEvent(&ev) != 1) SDL_free(ev.drop.file);
}

#else

namespace engine {
namespace Browser {

void ShowKeyboard() {}
void HideKeyboard() {}
void TellTextFields() {}
float DevicePixelRatio() { return 0; }
bool StoreChanges(int) { return false; }
bool CanOfferFiles() { return false; }
bool OfferFile(const std::string&, const std::string&) { return false; }
bool PickFile() { return false; }
bool CanSpeak() { return false; }
int Speak(const std::string&) { return 0; }
bool SpeechEnded(int) { return true; }

}  // namespace Browser
}  // namespace engine

#endif
