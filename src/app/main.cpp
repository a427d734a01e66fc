// Story Stage: makes the window, starts the app on its main menu and runs the frame loop until
// the main menu's back action quits (natively), or for as long as the page is open (in a browser).
// `storystage --import FILE` brings a story file or a backup into the library without a window,
// prints what came in and exits, non-zero when the file was refused.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "content/AppContent.h"
#include "content/PremadeCharacters.h"
#include "content/Theme.h"
#include "data/DataManager.h"
#include "engine/BackgroundWriter.h"
#include "engine/Engine.h"
#include "storyfiles/StoryFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/App.h"
#endif

namespace {

const char* OutcomeName(storyfiles::Item::Outcome outcome) {
  switch (outcome) {
    case storyfiles::Item::Outcome::Added: return "added";
    case storyfiles::Item::Outcome::Copied: return "copied";
    case storyfiles::Item::Outcome::Skipped: return "skipped";
    case storyfiles::Item::Outcome::Failed: return "failed";
  }
  return "";
}

int Import(const std::string& path) {
  engine::EngineOptions options;
  options.headless = true;
  engine::Engine engine(options);
  data::DataManager* store = data::DataManager::Create(content::DefaultCharacter(), content::PremadeCharacters());
  auto task = storyfiles::Import(*store, path);
  const storyfiles::Report report = storyfiles::RunToEnd(*task);
  task.reset();
  engine::BackgroundWriter::Drain(60);  // every save on disk before the process ends
  data::DataManager::DestroyInstance();
  if (report.refusal != storyfiles::Refusal::None) {
    std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), report.detail.c_str());
    return 1;
  }
  for (const storyfiles::Item& item : report.items)
    std::printf("%s %s%s%s\n", OutcomeName(item.outcome), item.name.c_str(), item.reason.empty() ? "" : ": ",
                item.reason.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--import") == 0) return Import(argv[2]);
  if (argc > 1) {
    std::fprintf(stderr, "usage: storystage [--import FILE]\n");
    return 2;
  }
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
