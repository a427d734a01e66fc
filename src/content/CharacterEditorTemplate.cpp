/*
 * Builds the element tree of the character editing screen: a name field on top, four frame
 * pictures in a block on the left and an animated preview on a stage at the right. The builder
 * first creates the elements and wires the buttons and the name field to the CharacterEditor
 * component on the root, collecting raw pointers to the parts that component works with. The
 * closing Bind hands those pointers over together, and the root that holds the parts is then
 * returned.
 */
#include "content/CharacterEditorTemplate.h"

#include <string>
#include <vector>

#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "library/AnimatedCharacterPreview.h"
#include "library/CharacterEditor.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float FRAME = 320;
constexpr float FRAME_PICTURE = 280;
constexpr float LABEL_HEIGHT = 64;
constexpr float GAP = 36;
// The frame block is 2 * 320 + 36 = 676 wide, so beside the 900 of STAGE it leaves 1660 - 676 -
// 900 = 84 units free between the two. Widening either one eats into that gap.
constexpr Vec2 BODY{1660, 800};
constexpr Vec2 STAGE{900, 800};
constexpr float STAGE_EDGE = 18;
constexpr float FLOOR_HEIGHT = 190;
constexpr float PREVIEW = 480;
constexpr float FLOOR_UNITS_PER_PIXEL = 8;

const char* const FRAME_LABELS[] = {"Standing 1", "Standing 2", "Walking 1", "Walking 2"};

// Boards repeated across the floor's width.
engine::TexturePtr FloorPicture() {
  const engine::TexturePtr& boards = StageFloor();
  // int() drops the fraction: 900 / 8 = 112.5 gives 112 texels and 190 / 8 = 23.75 gives 23. The
  // picture is shown at the floor element's size, so the rounding only changes the scale of the
  // boards slightly.
  const int w = int(STAGE.x / FLOOR_UNITS_PER_PIXEL), h = int(FLOOR_HEIGHT / FLOOR_UNITS_PER_PIXEL);
  auto picture = engine::Texture::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture->SetPixel(x, y, boards->GetPixel(x % boards->width(), y % boards->height()));
  picture->Apply();
  return picture;
}

Element* Stage(Element* body, library::AnimatedCharacterPreview** preview) {
  Element* stage = body->CreateChild("Stage");
  ui::Place(stage, {1, 0.5f}, {-STAGE.x * 0.5f, 0}, STAGE);
  stage->pivot = {0.5f, 0.5f};
  ui::Decor(stage, T::PANEL, T::CORNER);
  ui::AddShadow(stage, {0, -12});
  Element* sky = stage->CreateChild("Sky");
  sky->Stretch(STAGE_EDGE, STAGE_EDGE, STAGE_EDGE, STAGE_EDGE);
  ui::Decor(sky, T::PREVIEW_SKY);
  Element* floor = sky->CreateChild("Floor");
  ui::Place(floor, {0.5f, 0}, {0, FLOOR_HEIGHT * 0.5f}, {STAGE.x - 2 * STAGE_EDGE, FLOOR_HEIGHT});
  floor->pivot = {0.5f, 0.5f};
  ui::Decor(floor)->texture = FloorPicture();
  Element* character = sky->CreateChild("Preview");
  // The preview's lower edge sits 190 - 30 = 160 units above the sky's bottom, 30 below the
  // floor's top edge, so the figure stands on the boards and not on the horizon. Half of PREVIEW
  // is added because the pivot is the centre.
  ui::Place(character, {0.5f, 0}, {0, FLOOR_HEIGHT - 30 + PREVIEW * 0.5f}, {PREVIEW, PREVIEW});
  character->pivot = {0.5f, 0.5f};
  auto* picture = ui::Decor(character);
  picture->texture = engine::EmptyPicture();
  auto* animated = character->AddComponent<library::AnimatedCharacterPreview>();
  animated->targetImage = picture;
  *preview = animated;
  return stage;
}

}  // namespace

engine::Prefab CharacterEditorTemplate() {
  return engine::Prefab::Of<library::CharacterEditor>([] {
    auto root = ui::ScreenRoot("CharacterEditor");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<library::CharacterEditor>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });

    engine::TextInput* name = ui::NameField(root.get(), "NameEntry", IconId::Characters, 1000,
                                            library::CharacterEditor::NAME_LIMIT, "Name");
    ui::Place(name->element(), {0.5f, 1}, {0, -110}, {1000, ui::FingerSide(T::NAME_FIELD_HEIGHT)});
    name->element()->pivot = {0.5f, 0.5f};
    name->onEndEdit.AddListener([screen](const std::string&) { screen->ConfirmName(); });

    Element* body = root->CreateChild("Body");
    ui::Place(body, {0.5f, 0.5f}, {0, -90}, BODY);

    std::vector<engine::Image*> images;
    std::vector<engine::Text*> labels;
    Element* frames = body->CreateChild("Frames");
    const Vec2 block{2 * FRAME + GAP, 2 * (FRAME + LABEL_HEIGHT) + GAP};
    ui::Place(frames, {0, 0.5f}, {block.x * 0.5f, 0}, block);
    frames->pivot = {0.5f, 0.5f};
    for (int i = 0; i < 4; ++i) {
      // Even indices go left and the first two go on top: frame 0 lands at (-178, 242), frame 3 at
      // (178, -178). A cell is a panel with its label below, so the panel's centre lies half a
      // label, 32 units, above the cell's centre.
      const float x = (i % 2 == 0 ? -1 : 1) * (FRAME + GAP) * 0.5f;
      const float y = (i < 2 ? 1 : -1) * (FRAME + LABEL_HEIGHT + GAP) * 0.5f + LABEL_HEIGHT * 0.5f;
      auto* panel = ui::Panel(frames, "Frame" + std::to_string(i), {FRAME, FRAME}, T::PANEL, T::CORNER);
      panel->element()->anchoredPosition = {x, y};
      auto* button = panel->element()->AddComponent<engine::Button>();
      // The index is captured by value, so each button keeps its own 0 to 3. The same index picks
      // the label and the place in both vectors given to Bind; the orders must stay in step.
      button->onClick.AddListener([screen, i] { screen->OpenPixelEditor(i); });
      Element* frame = ui::CheckerFrame(panel->element(), "PictureFrame", FRAME_PICTURE);
      auto* image = ui::Decor(frame->FindDeep("Picture"));
      image->texture = engine::EmptyPicture();
      images.push_back(image);
      Element* badge = panel->element()->CreateChild("PaintBadge");
      ui::Place(badge, {1, 1}, {-14, -14}, {88, 88});
      badge->pivot = {0.5f, 0.5f};
      ui::Decor(badge, T::SUN, 44);
      ui::Icon(badge, "Pencil", IconId::Pencil, 60);
      auto* label = ui::Label(frames, "Label" + std::to_string(i), FRAME_LABELS[i], {FRAME, LABEL_HEIGHT},
                              T::FONT_BODY, T::TEXT, true);
      // Half a panel plus half a label is 192, and 6 more leaves a small gap between them.
      label->element()->anchoredPosition = {x, y - (FRAME + LABEL_HEIGHT) * 0.5f - 6};
      labels.push_back(label);
    }

    // Stage writes the pointer through its second argument, so it has to run before Bind reads it.
    library::AnimatedCharacterPreview* preview = nullptr;
    Stage(body, &preview);

    screen->Bind({.frameImages = images, .frameNames = labels, .nameEntry = name, .charPreview = preview});
    return root;
  });
}

}  // namespace content
