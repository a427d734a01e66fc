#include "content/StoryEditorTemplate.h"

#include <string>
#include <vector>

#include "content/FileIconTemplate.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "engine/Toggle.h"
#include "library/StoryEditor.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float TITLE_WIDTH = 1000;
constexpr float STAR = 150;
constexpr float CAST_PICTURE = 140;
constexpr float CAST_GAP = 22;
constexpr Vec2 CAST_STRIP{4 * CAST_PICTURE + 3 * CAST_GAP + 60 + 300, 180};
constexpr float PLAY = 170;
constexpr float STRIP_Y = -300;  // below the top edge

engine::Toggle* StarToggle(Element* root) {
  Element* e = root->CreateChild("StarToggle");
  ui::Place(e, {0.5f, 1}, {TITLE_WIDTH * 0.5f + 40 + STAR * 0.5f, -110}, {STAR, STAR});
  e->pivot = {0.5f, 0.5f};
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::PANEL;
  face->cornerRadius = STAR * 0.5f;
  ui::AddShadow(e);
  ui::Icon(e, "Off", IconId::StarEmpty, STAR * 0.7f);
  auto* on = ui::Icon(e, "On", IconId::Star, STAR * 0.78f);
  auto* toggle = e->AddComponent<engine::Toggle>();
  toggle->graphic = on->element();
  return toggle;
}

}  // namespace

engine::Prefab StoryEditorTemplate() {
  return engine::Prefab::Of<library::StoryEditor>([] {
    auto root = ui::ScreenRoot("StoryEditor");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<library::StoryEditor>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });
    ui::TrashButton(root.get())->onClick.AddListener([screen] { screen->OpenTrash(); });

    engine::TextInput* title = ui::NameField(root.get(), "Title", IconId::Stories, TITLE_WIDTH,
                                             library::StoryEditor::TITLE_LIMIT, "Title");
    ui::Place(title->element(), {0.5f, 1}, {-(STAR + 40) * 0.5f, -110}, {TITLE_WIDTH, T::NAME_FIELD_HEIGHT});
    title->element()->pivot = {0.5f, 0.5f};
    title->onEndEdit.AddListener([screen](const std::string&) { screen->ConfirmName(); });
    engine::Toggle* star = StarToggle(root.get());
    star->element()->anchoredPosition.x -= (STAR + 40) * 0.5f;
    star->onValueChanged.AddListener([screen](bool on) { screen->ToggleStarred(on); });

    // The cast: the four pictures on a strip, the button that changes them at its end.
    Element* strip = root->CreateChild("Cast");
    ui::Place(strip, {0.5f, 1}, {-(PLAY + 40) * 0.5f, STRIP_Y}, CAST_STRIP);
    strip->pivot = {0.5f, 0.5f};
    ui::Decor(strip, T::PANEL, T::CORNER);
    ui::AddShadow(strip, {0, -10});
    std::vector<engine::RawImage*> pictures;
    const float left = -CAST_STRIP.x * 0.5f + 30 + CAST_PICTURE * 0.5f;
    for (int i = 0; i < 4; ++i) {
      Element* cell = ui::CheckerFrame(strip, "Slot" + std::to_string(i), CAST_PICTURE);
      cell->anchoredPosition = {left + i * (CAST_PICTURE + CAST_GAP), 0};
      Element* picture = cell->FindDeep("Picture");
      picture->name = "Character" + std::to_string(i);
      pictures.push_back(ui::Decor<engine::RawImage>(picture));
      picture->SetActive(false);
    }
    auto* cast = ui::LabelButton(strip, "CastButton", "Cast", T::PINK, {270, 140}, IconId::Characters);
    cast->element()->anchoredPosition = {CAST_STRIP.x * 0.5f - 30 - 135, 0};
    cast->onClick.AddListener([screen] { screen->EditCharacters(); });

    auto* play = ui::IconButton(root.get(), "PlayButton", IconId::Play, T::SUN, PLAY);
    ui::Place(play->element(), {0.5f, 1}, {CAST_STRIP.x * 0.5f - (PLAY + 40) * 0.5f + 40 + PLAY * 0.5f, STRIP_Y},
              {PLAY, PLAY});
    play->element()->pivot = {0.5f, 0.5f};
    play->onClick.AddListener([screen] { screen->PlayStory(); });

    // Clear of the bottom edge: the select button hangs below the cards.
    Element* row = ui::CardRow(root.get(), "Scenes", 0, 34, 0, 392, T::CARD_SELECT_BELOW);
    ui::CreateCard(row, "NewSceneCard", "New Scene")->onClick.AddListener([screen] { screen->AddNewScene(); });

    screen->Bind({.title = title,
                  .starToggle = star,
                  .characterImages = pictures,
                  .sceneFolder = row,
                  .sceneCardTemplate = FileIconTemplate(IconId::Scene)});
    return root;
  });
}

}  // namespace content
