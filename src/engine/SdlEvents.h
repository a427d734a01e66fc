#pragma once
// SDL's events in the engine's terms. The mouse's left button and the first finger down become
// the pointer (further fingers are only followed, Input::otherFingers); Escape (or a phone's back key), Backspace and Return become keys; typed text
// becomes text. The window's and the app's lifecycle events say whether frames can be seen and
// when the window needs drawing again or took a new size; closing the window or the platform
// taking the app away raises App::GoingAway(). A file dropped on the window is handed on by
// its path.
#include <cstdint>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Input;
class Renderer;

namespace detail {

class SdlEvents {
 public:
  // What an event asks of the engine besides input.
  struct Outcome {
    bool open = true;      // false: the loop should stop
    bool redraw = false;   // what the window showed may be gone
    bool resized = false;  // the renderer took the window's new size
    std::string dropped;   // the path of a file dropped on the window
  };
  // `window` is null for an offscreen surface, which takes the size an event gives.
  Outcome Handle(const SDL_Event& event, SDL_Window* window, Renderer& renderer, Input& input);
  // True while the platform has the app in the background or its window is hidden.
  bool InBackground() const { return m_background || m_hidden; }

 private:
  bool m_background = false;  // the platform took the app to the background
  bool m_hidden = false;      // the window is hidden or minimised
  int64_t m_finger = 0;       // the finger that points, while one is down
  bool m_fingerDown = false;
};

}  // namespace detail
}  // namespace engine
