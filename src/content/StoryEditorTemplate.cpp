#include "content/StoryEditorTemplate.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/FileIconTemplate.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Toggle.h"
#include "library/StoryEditor.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

// The header: the title with its star, the cast strip with its button, and play. Where the canvas
// is wide enough (a long phone, a wide window) they share one line, and the scene cards get the
// height; elsewhere the cast and play make a second line under the title.
struct HeaderShape {
  bool oneLine;
  float titleWidth, star, picture, pictureGap, castButtonWidth, play, share;
  float titleY, stripY, stripHeight;
  float rowTop;  // where the scene cards' row begins, below the top edge
};

constexpr float SIDE_ROOM = 200;  // from each side of the canvas to the one-line header, for back and trash
constexpr float GAP = 40;         // between the header's parts
constexpr float MIN_TITLE = 360;

float StripWidth(const HeaderShape& h) { return 4 * h.picture + 3 * h.pictureGap + 30 + 30 + h.castButtonWidth + 30; }

HeaderShape Shape(float canvasWidth) {
  const float finger = ui::FingerSide(0);
  HeaderShape one{true, 540, std::max(140.0f, finger), 112, 16, 240, std::max(140.0f, finger),
                  std::max(128.0f, finger), -110, -110, std::max(150.0f, finger + 16), 220};
  // Title, star, cast strip, play, share and film side by side; the title gives up room down
  // to MIN_TITLE before the header takes two lines.
  const float others = one.star + StripWidth(one) + one.play + 2 * one.share + 5 * GAP;
  one.titleWidth = std::min(one.titleWidth, canvasWidth - 2 * SIDE_ROOM - others);
  if (one.titleWidth >= MIN_TITLE) return one;
  return {false, 1000, 150, 140, 22, 270, 160, std::max(140.0f, finger), -100, -276, 176, 364};
}

engine::Toggle* StarToggle(Element* root, float side) {
  Element* e = root->CreateChild("StarToggle");
  ui::Place(e, {0.5f, 1}, {0, 0}, {side, side});
  e->pivot = {0.5f, 0.5f};
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::PANEL;
  face->cornerRadius = side * 0.5f;
  ui::AddShadow(e);
  ui::Icon(e, "Off", IconId::StarEmpty, side * 0.7f);
  auto* on = ui::Icon(e, "On", IconId::Star, side * 0.78f);
  auto* toggle = e->AddComponent<engine::Toggle>();
  toggle->graphic = on->element();
  return toggle;
}

// Places the parts (element and width) side by side on one line at `y`, centred as a whole.
void Line(const std::vector<std::pair<Element*, float>>& parts, float y) {
  float total = -GAP;
  for (auto& [e, width] : parts) total += width + GAP;
  float x = -total * 0.5f;
  for (auto& [e, width] : parts) {
    e->anchoredPosition = {x + width * 0.5f, y};
    x += width + GAP;
  }
}

}  // namespace

engine::Prefab StoryEditorTemplate() {
  return engine::Prefab::Of<library::StoryEditor>([] {
    const HeaderShape h = Shape(engine::Engine::Instance().CanvasSize().x);
    auto root = ui::ScreenRoot("StoryEditor");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<library::StoryEditor>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });
    ui::TrashButton(root.get())->onClick.AddListener([screen] { screen->OpenTrash(); });

    engine::TextInput* title = ui::NameField(root.get(), "Title", IconId::Stories, h.titleWidth,
                                             library::StoryEditor::TITLE_LIMIT, "Title");
    ui::Place(title->element(), {0.5f, 1}, {0, 0}, {h.titleWidth, ui::FingerSide(T::NAME_FIELD_HEIGHT)});
    title->element()->pivot = {0.5f, 0.5f};
    title->onEndEdit.AddListener([screen](const std::string&) { screen->ConfirmName(); });
    engine::Toggle* star = StarToggle(root.get(), h.star);
    star->onValueChanged.AddListener([screen](bool on) { screen->ToggleStarred(on); });

    // The cast: the four pictures on a strip, the button that changes them at its end.
    const Vec2 stripSize{StripWidth(h), h.stripHeight};
    Element* strip = root->CreateChild("Cast");
    ui::Place(strip, {0.5f, 1}, {0, 0}, stripSize);
    strip->pivot = {0.5f, 0.5f};
    ui::Decor(strip, T::PANEL, T::CORNER);
    ui::AddShadow(strip, {0, -10});
    std::vector<engine::RawImage*> pictures;
    const float left = -stripSize.x * 0.5f + 30 + h.picture * 0.5f;
    for (int i = 0; i < 4; ++i) {
      Element* cell = ui::CheckerFrame(strip, "Slot" + std::to_string(i), h.picture);
      cell->anchoredPosition = {left + i * (h.picture + h.pictureGap), 0};
      Element* picture = cell->FindDeep("Picture");
      picture->name = "Character" + std::to_string(i);
      pictures.push_back(ui::Decor<engine::RawImage>(picture));
      picture->SetActive(false);
    }
    auto* cast = ui::LabelButton(strip, "CastButton", "Cast", T::PINK, {h.castButtonWidth, ui::FingerSide(140)},
                                  IconId::Characters);
    cast->element()->anchoredPosition = {stripSize.x * 0.5f - 30 - h.castButtonWidth * 0.5f, 0};
    cast->onClick.AddListener([screen] { screen->EditCharacters(); });

    auto* play = ui::IconButton(root.get(), "PlayButton", IconId::Play, T::SUN, h.play);
    ui::Place(play->element(), {0.5f, 1}, {0, 0}, {h.play, h.play});
    play->element()->pivot = {0.5f, 0.5f};
    play->onClick.AddListener([screen] { screen->PlayStory(); });
    // Beside play: the story goes out as a file.
    auto* share = ui::IconButton(root.get(), "ShareButton", IconId::Share, T::SKY, h.share);
    ui::Place(share->element(), {0.5f, 1}, {0, 0}, {h.share, h.share});
    share->element()->pivot = {0.5f, 0.5f};
    share->onClick.AddListener([screen] { screen->ShareStory(); });
    // And as a film.
    auto* film = ui::IconButton(root.get(), "FilmButton", IconId::Film, T::FILM, h.share);
    ui::Place(film->element(), {0.5f, 1}, {0, 0}, {h.share, h.share});
    film->element()->pivot = {0.5f, 0.5f};
    film->onClick.AddListener([screen] { screen->MakeFilm(); });

    if (h.oneLine) {
      Line({{title->element(), h.titleWidth},
            {star->element(), h.star},
            {strip, stripSize.x},
            {play->element(), h.play},
            {share->element(), h.share},
            {film->element(), h.share}},
           h.titleY);
    } else {
      Line({{title->element(), h.titleWidth}, {star->element(), h.star}}, h.titleY);
      Line({{strip, stripSize.x}, {play->element(), h.play}, {share->element(), h.share}, {film->element(), h.share}},
           h.stripY);
    }

    // The select button hangs below the cards: room for it, clear of the bottom edge.
    Element* row = ui::CardRow(root.get(), "Scenes", 0, 0, 0, h.rowTop, T::CARD_SELECT_BELOW + 32);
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
