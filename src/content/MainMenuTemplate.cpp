#include "content/MainMenuTemplate.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "grownups/GrownUpCheck.h"
#include "grownups/GrownUpsCorner.h"
#include "library/AssetBrowser.h"
#include "library/CharacterSelect.h"
#include "library/StoryBrowser.h"
#include "shell/MainMenu.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr Vec2 BUTTON_SIZE{380, 440};
constexpr float BUTTON_GAP = 52;
constexpr float BUTTON_ROW_Y = -135;

// The band of the square backdrop picture that fills a canvas of `canvas` units without
// stretching it. On landscape shapes it is the picture's whole width and keeps the ground; its
// top ends just under a row of cells (half a pixel under, clear of rounding): a sliver of a
// tile row at the screen's top edge (the foot of a cloud, the lowest rays of a sun) reads as
// stray pixels.
engine::Rect BackdropBand(Vec2 canvas) {
  if (canvas.x <= 0 || canvas.y <= 0) return {0, 0, 1, 1};
  if (canvas.y >= canvas.x) {
    const float width = canvas.x / canvas.y;
    return {(1 - width) * 0.5f, 0, width, 1};
  }
  const float band = canvas.y / canvas.x;
  const float cells = float(data::GRID_SIZE);
  const float pixel = 1.0f / (cells * float(data::FRAME_SIZE));
  // The picture's top two rows of cells hold its sun and clouds, which would sit behind the
  // title: they stay above the screen wherever the band leaves room below (4:3 too).
  const float rows = std::min(std::floor((0.3f + band) * cells), cells - 2);
  const float top = std::max(rows / cells - 0.5f * pixel, band);
  return {0, top - band, 1, band};
}

// Keeps the backdrop's band fitted to the canvas as the window changes shape.
class BackdropCrop : public engine::Component {
 public:
  void Awake() override {
    engine::Engine& engine = engine::Engine::Instance();
    Fit(engine.CanvasSize());
    m_resized = engine.onCanvasResized.Subscribe([this](Vec2 canvas) { Fit(canvas); });
  }

 private:
  void Fit(Vec2 canvas) {
    if (auto* picture = element()->GetComponent<engine::Image>()) picture->uvRect = BackdropBand(canvas);
  }
  engine::Subscription m_resized;
};

// A soft veil keeps the buttons and the title in front.
void AddVeil(Element* root) {
  Element* veil = root->CreateChild("Veil");
  veil->Stretch();
  ui::Decor(veil, T::MENU_VEIL);
}

// The first built-in background, cropped to fill the canvas; a warm plain colour when there
// is none.
void AddBackground(Element* root) {
  auto* picture = ui::Panel(root, "Background", {T::CANVAS_WIDTH, T::CANVAS_HEIGHT}, T::BACKDROP, 0, false);
  picture->element()->Stretch();
  auto* store = data::DataManager::Instance;
  if (store && !store->PremadeBackgrounds.empty() && store->PremadeBackgrounds[0]) {
    picture->texture = data::DataManager::CreateBackgroundTexture(*store->PremadeBackgrounds[0]);
    picture->element()->AddComponent<BackdropCrop>();
  }
  AddVeil(root);
}

void AddTitle(Element* root) {
  Element* title = root->CreateChild("Title");
  ui::Place(title, {0.5f, 1}, {0, -110}, {1500, 230});
  auto* text = ui::Label(title, "TitleText", "Story Stage", {1120, 230}, T::FONT_TITLE * 1.2f, T::TEXT_LIGHT, true);
  auto* outline = text->element()->AddComponent<engine::Outline>();
  outline->effectColor = T::TITLE_OUTLINE;
  outline->effectDistance = {5, -5};
  auto* shadow = text->element()->AddComponent<engine::Shadow>();
  shadow->effectColor = T::TITLE_SHADOW;
  shadow->effectDistance = {0, -14};
  for (int side = -1; side <= 1; side += 2) {
    auto* star = ui::Icon(title, side < 0 ? "StarLeft" : "StarRight", IconId::Star, 150);
    star->element()->anchoredPosition = {side * 660.0f, 10};
    star->element()->localRotation = side * -12.0f;
  }
}

}  // namespace

shell::MainMenu::Routes MainMenuRoutes() {
  shell::MainMenu::Routes routes;
  routes.newStory = [] { library::CharacterSelect::Show(data::DataManager::OpenStory, true); };
  routes.characterLibrary = [] { library::AssetBrowser::Show(data::FileType::Character); };
  routes.backgroundLibrary = [] { library::AssetBrowser::Show(data::FileType::Background); };
  routes.storyBrowser = [] { library::StoryBrowser::Show(); };
  routes.grownUps = [] { grownups::GrownUpCheck::Show(); };
  return routes;
}

std::unique_ptr<Element> FirstFrameTemplate() {
  auto root = ui::ScreenRoot("FirstFrame", 0);
  // The menu's backdrop picture is tinted by its panel's colour: the sky the same way.
  ui::Decor(root->CreateChild("Sky"), engine::Multiply(T::MENU_SKY, T::BACKDROP))->element()->Stretch();
  AddVeil(root.get());
  AddTitle(root.get());
  return root;
}

engine::Prefab MainMenuTemplate(shell::MainMenu::Routes routes) {
  return engine::Prefab::Of<shell::MainMenu>([routes] {
    auto root = ui::ScreenRoot("MainMenu", 0);
    AddBackground(root.get());
    AddTitle(root.get());

    auto* menu = root->AddComponent<shell::MainMenu>();
    struct Entry {
      const char* name;
      IconId icon;
      const char* label;
      Color32 color;
      void (shell::MainMenu::*action)();
    };
    const Entry entries[] = {
        {"NewStoryButton", IconId::NewStory, "New Story", ui::Darker(T::ORANGE, 0.06f), &shell::MainMenu::NewStoryPressed},
        {"CharactersButton", IconId::Characters, "Characters", ui::Darker(T::PINK, 0.1f), &shell::MainMenu::CharacterCreatorPressed},
        {"BackgroundsButton", IconId::Backgrounds, "Backgrounds", ui::Darker(T::POSITIVE, 0.08f), &shell::MainMenu::BackgroundCreatorPressed},
        {"StoriesButton", IconId::Stories, "My Stories", T::PRIMARY, &shell::MainMenu::StoryBrowsePressed},
    };
    const int count = int(std::size(entries));
    const float step = BUTTON_SIZE.x + BUTTON_GAP;
    std::vector<Element*> buttons;
    for (int i = 0; i < count; ++i) {
      const Entry& entry = entries[i];
      auto* button = ui::BigButton(root.get(), entry.name, entry.icon, entry.label, entry.color, BUTTON_SIZE);
      button->element()->anchoredPosition = {(i - (count - 1) * 0.5f) * step, BUTTON_ROW_Y};
      auto action = entry.action;
      button->onClick.AddListener([menu, action] { (menu->*action)(); });
      buttons.push_back(button->element());
    }
    // The grown-ups' way in: small and quiet in the bottom-right corner, a finger's size still.
    const float side = ui::FingerSide(T::BUTTON_HEIGHT);
    auto* grownUps = ui::IconButton(root.get(), "GrownUpsButton", IconId::Key, ui::Lighter(T::NEUTRAL, 0.4f), side);
    ui::Place(grownUps->element(), {1, 0}, {-40 - side * 0.5f, 40 + side * 0.5f}, {side, side});
    grownUps->element()->pivot = {0.5f, 0.5f};
    grownUps->onClick.AddListener([menu] { menu->GrownUpsPressed(); });
    // A file dropped on the window comes in whichever screen shows.
    root->AddComponent<grownups::FileDrops>();

    menu->Bind({.buttons = buttons, .routes = routes});
    return root;
  });
}

}  // namespace content
