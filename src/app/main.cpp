// Story Stage: makes the window, starts the app on its main menu and runs the frame loop until
// the main menu's back action quits.
#include "content/AppContent.h"
#include "content/Theme.h"
#include "engine/Engine.h"

int main() {
  engine::EngineOptions options;
  options.headless = false;
  options.windowWidth = 1280;
  options.windowHeight = 720;
  options.title = "Story Stage";
  engine::Engine engine(options);
  engine.SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);
  content::StartApp();
  return engine.Run();
}
