// The text field page of the browser smoke test (tests/web/smoke.mjs). No screen of the app has
// a text field yet; this page is one field made of the app's own parts that keeps what is typed
// in a file of its data folder, so that typing through a tablet's on-screen keyboard and finding
// the text again on the next visit are tried in a real browser.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

namespace T = content::Theme;
namespace ui = content::ui;

int main() {
  engine::EngineOptions options;
  options.headless = false;
  options.title = "Story Stage field";
  auto* engine = new engine::Engine(options);  // lives as long as the page
  engine->SetClearColors(T::MARGIN, T::BACKDROP);

  // Its own folder beside the app's, in the same browser storage.
  if (char* folder = SDL_GetPrefPath("StoryStage", "FieldPage")) {
    engine::Files::SetDataPath(folder);
    SDL_free(folder);
  }
  static const std::string file = engine::Files::Join(engine::Files::DataPath(), "name.txt");

  engine::Image* panel = ui::Panel(engine->Root(), "Panel", {1400, 420});
  engine::Element* title =
      ui::Label(panel->element(), "Title", "Name your story", {1200, 110}, T::FONT_HEADING, T::TEXT, true)->element();
  ui::Place(title, {0.5f, 1}, {0, -40}, {1200, 110});

  engine::Image* box = ui::Panel(panel->element(), "Field", {1200, 150}, T::PANEL_SOFT, T::CORNER_SMALL, false);
  box->element()->anchoredPosition = {0, -60};
  engine::Text* shown = ui::Label(box->element(), "Text", "", {1140, 120}, T::FONT_HEADING, T::TEXT, false,
                                  engine::TextAlign::MiddleLeft);
  engine::Text* hint = ui::Label(box->element(), "Placeholder", "Tap here", {1140, 120}, T::FONT_HEADING,
                                 T::TEXT_MUTED, false, engine::TextAlign::MiddleLeft);
  auto* field = box->element()->AddComponent<engine::TextInput>();
  field->textComponent = shown;
  field->placeholder = hint;
  field->characterLimit = 30;
  field->SetTextWithoutNotify(engine::Files::ReadText(file).value_or(""));
  field->onValueChanged.AddListener([](const std::string& text) { engine::Files::WriteText(file, text); });

  emscripten_set_main_loop_arg([](void* e) { static_cast<engine::Engine*>(e)->RunFrame(); }, engine, 0, true);
  return 0;
}
