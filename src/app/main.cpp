// Story Stage: makes the window, starts the app on its main menu and runs the frame loop until
// the main menu's back action quits (natively), or for as long as the page is open (in a browser).
#include <memory>

#include "content/AppContent.h"
#include "content/Theme.h"
#include "engine/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/App.h"
#endif

int main() {
  engine::EngineOptions options;
  options.headless = false;
  options.windowWidth = 1280;
  options.windowHeight = 720;
  options.title = "Story Stage";
  options.drawEveryFrame = false;  // a frame is drawn only when something in it changed
  auto engine = std::make_unique<engine::Engine>(options);
  engine->SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);
  content::StartApp();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; main returns to it, and the engine lives as long as the page.
  // A page cannot close itself: a quit (back on the main menu) is let go and the app runs on.
  emscripten_set_main_loop_arg(
      [](void* e) {
        if (!static_cast<engine::Engine*>(e)->RunFrame()) engine::App::ResetQuit();
      },
      engine.release(), 0, true);
  return 0;
#else
  return engine->Run();
#endif
}
