/*
 * Translates one SDL event at a time into calls on Input, Renderer and App, and reports through
 * the returned Outcome what the main loop still has to do. Mouse and finger positions pass from
 * window units through renderer pixels to canvas units before Input sees them. Between calls it
 * remembers which finger acts as the pointer and whether the app is in the background or its
 * window hidden, so events must arrive in the order SDL delivered them.
 */
#include "engine/SdlEvents.h"

#include <SDL.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine::detail {

namespace {

// A window position (in window units, which differ from the renderer's pixels on high-DPI
// screens) in canvas units.
Vec2 WindowToCanvas(SDL_Window* window, const Renderer& renderer, Vec2 windowPixel) {
  Vec2 p = windowPixel;
  if (window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // A window 400 units wide over an 800 pixel output turns x = 100 into pixel 200. A zero window
    // size skips the scaling, which would otherwise divide by zero.
    if (ww > 0 && wh > 0) p = {p.x * renderer.PixelWidth() / ww, p.y * renderer.PixelHeight() / wh};
  }
  return renderer.PixelToCanvas(p);
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

}  // namespace

SdlEvents::Outcome SdlEvents::Handle(const SDL_Event& ev, SDL_Window* window, Renderer& renderer, Input& input) {
  Outcome out;
  auto toCanvas = [&](float x, float y) { return WindowToCanvas(window, renderer, {x, y}); };
  switch (ev.type) {
    case SDL_QUIT:  // the window closed
    case SDL_APP_TERMINATING:
      App::GoAway();
      out.open = false;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      m_background = true;
      App::GoAway();
      break;
    // Only the flag is set here, as SDL sends the "will enter" event first and that one already
    // called GoAway.
    case SDL_APP_DIDENTERBACKGROUND: m_background = true; break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      // The hidden flag is kept apart, so a window that is still minimised goes on counting as in
      // the background.
      m_background = false;
      out.redraw = true;  // what the window showed may be gone
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: m_hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED: m_hidden = false; break;
        default: break;
      }
      out.redraw = true;  // uncovered, resized or shown again: the window's pixels need drawing
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        // A window draws in its renderer's output pixels; an offscreen surface takes the size given.
        int w = ev.window.data1, h = ev.window.data2;
        // SDL returns 0 on success. When the size can't be read, this leaves the whole event case
        // with `redraw` set but `resized` still false, and the renderer keeps its old size.
        if (window && (!renderer.sdl() || SDL_GetRendererOutputSize(renderer.sdl(), &w, &h) != 0)) break;
        if (w <= 0 || h <= 0) break;
        renderer.Resize(w, h);
        out.resized = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events under this id. They are skipped because the
      // finger events below handle the same touch, which would otherwise press twice.
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
        input.PointerDown(toCanvas(float(ev.button.x), float(ev.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
        input.PointerUp(toCanvas(float(ev.button.x), float(ev.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(toCanvas(float(ev.motion.x), float(ev.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      if (window) SDL_GetWindowSize(window, &ww, &wh);
      // SDL gives finger positions as fractions of the window, so 0.5 in a window 400 units wide
      // becomes 200, the unit toCanvas expects.
      const Vec2 pos = toCanvas(ev.tfinger.x * ww, ev.tfinger.y * wh);
      if (ev.type == SDL_FINGERDOWN) {
        if (m_fingerDown) {  // only the first finger points; the others are only followed
          input.OtherFingerDown(ev.tfinger.fingerId, pos);
          break;
        }
        m_fingerDown = true;
        m_finger = ev.tfinger.fingerId;
        input.PointerDown(pos);
      } else if (m_fingerDown && ev.tfinger.fingerId == m_finger) {
        if (ev.type == SDL_FINGERMOTION) {
          input.PointerMove(pos);
        } else {
          // Fingers still down don't take over as the pointer; they go on as other fingers, and
          // the next one to come down points.
          m_fingerDown = false;
          input.PointerUp(pos);
        }
      } else if (ev.type == SDL_FINGERMOTION) {
        input.OtherFingerMove(ev.tfinger.fingerId, pos);
      } else {
        input.OtherFingerUp(ev.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = ev.key.keysym.sym;
      // A held key sends repeats. Only Backspace acts on them, so holding the back key or Return
      // counts as a single press.
      if (ev.key.repeat) {
        if (key == SDLK_BACKSPACE) input.Backspace();
        break;
      }
      if (IsBackKey(key)) input.BackKeyDown();
      else if (key == SDLK_BACKSPACE) input.Backspace();
      else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.Return();
      break;
    }
    case SDL_KEYUP:
      if (IsBackKey(ev.key.keysym.sym)) input.BackKeyUp();
      break;
    case SDL_TEXTINPUT: input.TypeText(ev.text.text); break;
    // An input method's composition: whole in the event, or (a long one) in text of its own.
    case SDL_TEXTEDITING: input.ComposeText(ev.edit.text); break;
    case SDL_TEXTEDITING_EXT:
      // The event carries its own allocated text, which the receiver has to release with SDL_free
      // once ComposeText is done with it. A null text is passed on as an empty composition.
      input.ComposeText(ev.editExt.text ? ev.editExt.text : "");
      SDL_free(ev.editExt.text);
      break;
    case SDL_DROPFILE:
      // The path is copied into the outcome's string before SDL's buffer is freed, so the caller
      // may keep it.
      if (ev.drop.file) out.dropped = ev.drop.file;
      SDL_free(ev.drop.file);
      break;
    default: break;
  }
  return out;
}

}  // namespace engine::detail
