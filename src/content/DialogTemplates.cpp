#include "content/DialogTemplates.h"

#include <iterator>

#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "shell/ColorSelectMenu.h"
#include "engine/LayoutGroup.h"
#include "shell/ConfirmMenu.h"
#include "shell/DialogPictures.h"
#include "shell/MessageMenu.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr Vec2 BOX_SIZE{1240, 640};
constexpr Vec2 CHOICE_SIZE{440, 150};
constexpr float FACE_INSET = 14, FACE_TOP = 50;  // the face inside the box's coloured frame
constexpr float CHOICE_Y = 118;                   // the buttons' centres above the face's bottom
constexpr float QUESTION_TOP = 28, QUESTION_HEIGHT = 330, QUESTION_MARGIN = 56;  // from the face's edges

// With pictures: a row of framed pictures with their names across the top, the sentence
// beneath as a smaller caption. Room for the item, its mark and four more pictures.
constexpr float PICTURE_SIDE = 230;
constexpr float PICTURE_NAME = 124;  // two lines of a card's name at its smallest size
constexpr Vec2 PICTURE_TILE{260, PICTURE_SIDE + 8 + PICTURE_NAME};
constexpr float MARK = 150;
constexpr float ROW_GAP = 20;
constexpr int FITTING = 4;
constexpr float ROW_TOP = 24;
constexpr float CAPTION_TOP = ROW_TOP + PICTURE_TILE.y + 20, CAPTION_HEIGHT = 190;
constexpr Vec2 PICTURED_BOX{1640, CAPTION_TOP + CAPTION_HEIGHT + 20 + CHOICE_Y + CHOICE_SIZE.y * 0.5f + FACE_TOP + FACE_INSET};

// Dialogs leave the screen beneath visible (dimmed) and are made fresh for every showing.
std::unique_ptr<Element> DialogRoot(const char* name) {
  auto root = ui::ScreenRoot(name);
  ui::Backdrop(root.get());
  return root;
}

// The sentence, hanging from the face's top edge across its width.
engine::Text* Question(Element* face) {
  auto* text = ui::Label(face, "Message", "", {0, QUESTION_HEIGHT}, T::FONT_HEADING, T::TEXT, true);
  Element* e = text->element();
  e->SetAnchors({0, 1}, {1, 1});
  e->pivot = {0.5f, 1};
  e->anchoredPosition = {0, -QUESTION_TOP};
  e->sizeDelta = {-2 * QUESTION_MARGIN, QUESTION_HEIGHT};
  return text;
}

// A dialog button's size at the display's density.
Vec2 ChoiceSize() { return {CHOICE_SIZE.x, ui::FingerSide(CHOICE_SIZE.y)}; }

// A dialog button, centred CHOICE_Y above the face's bottom edge, `x` from its middle.
void PlaceChoice(engine::Button* button, float x) {
  ui::Place(button->element(), {0.5f, 0}, {x, CHOICE_Y}, ChoiceSize());
  button->element()->pivot = {0.5f, 0.5f};
}

// One picture of the row: the picture on the checker, as a card shows it, its name beneath.
engine::Prefab PictureTemplate() {
  return engine::Prefab::Of<Element>([] {
    auto root = std::make_unique<Element>("DialogPicture");
    root->sizeDelta = PICTURE_TILE;
    Element* frame = ui::CheckerFrame(root.get(), "Frame", PICTURE_SIDE);
    ui::Place(frame, {0.5f, 1}, {0, 0}, {PICTURE_SIDE, PICTURE_SIDE});
    ui::Decor(frame->FindDeep("Picture"))->texture = engine::EmptyPicture();
    auto* name = ui::Label(root.get(), "Name", "", {PICTURE_TILE.x, PICTURE_NAME}, T::FONT_CARD, T::TEXT, true);
    ui::Place(name->element(), {0.5f, 0}, {0, 0}, {PICTURE_TILE.x, PICTURE_NAME});
    name->minFontSize = T::FONT_CARD_MIN;
    name->ellipsize = true;
    return root;
  });
}

// The row of pictures at the top of the face, with the marks and the "+N" badge in it.
shell::DialogPictures* Pictures(Element* root, Element* box, Element* face, engine::Text* caption) {
  Element* row = face->CreateChild("Pictures");
  ui::Place(row, {0.5f, 1}, {0, -ROW_TOP}, {PICTURED_BOX.x - 2 * FACE_INSET, PICTURE_TILE.y});
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = ROW_GAP;
  layout->mainAlignment = engine::ChildAlign::Center;
  layout->childAlignment = engine::ChildAlign::Start;
  // The marks and the badge sit level with the pictures' middles.
  auto levelled = [](Element* parent, const char* name) {
    Element* e = parent->CreateChild(name);
    e->sizeDelta = {MARK, PICTURE_SIDE};
    e->SetActive(false);
    return e;
  };
  std::vector<Element*> marks;
  const std::pair<const char*, IconId> MARKS[] = {
      {"NoMark", IconId::No}, {"DeleteMark", IconId::Trash}, {"SwapMark", IconId::Swap}, {"ClearMark", IconId::Broom}};
  for (const auto& [name, icon] : MARKS) {
    Element* mark = levelled(row, name);
    ui::Icon(mark, "Icon", icon, MARK);
    marks.push_back(mark);
  }
  Element* more = levelled(row, "More");
  Element* badge = more->CreateChild("Badge");
  ui::Place(badge, {0.5f, 0.5f}, {0, 0}, {MARK, MARK});
  ui::Decor(badge, T::NEUTRAL, MARK * 0.5f);
  ui::Label(badge, "Count", "", {MARK - 20, MARK - 40}, T::FONT_HEADING, T::TEXT_LIGHT, true);
  row->SetActive(false);

  auto* pictures = root->AddComponent<shell::DialogPictures>();
  pictures->Bind({.box = box,
                  .caption = caption,
                  .row = row,
                  .pictureTemplate = PictureTemplate(),
                  .marks = marks,
                  .more = more,
                  .fitting = FITTING,
                  .pictured = {.boxSize = PICTURED_BOX,
                               .captionTop = CAPTION_TOP,
                               .captionHeight = CAPTION_HEIGHT,
                               .captionFont = T::FONT_BODY}});
  return pictures;
}

// The box: a rounded card of `frame` colour with a white face inside, a deeper band of the
// colour along the top. Returns the box (the element that springs); content goes on the face.
Element* FramedBox(Element* root, Vec2 size, Color32 frame, Element** face) {
  Element* box = ui::Panel(root, "Box", size, frame, T::CORNER + 8)->element();
  Element* inner = box->CreateChild("Face");
  inner->Stretch(FACE_INSET, FACE_INSET, FACE_INSET, FACE_TOP);
  ui::Decor(inner, T::PANEL, T::CORNER);
  *face = inner;
  return box;
}

}  // namespace

engine::Prefab ConfirmMenuTemplate() {
  return engine::Prefab::Of<shell::ConfirmMenu>([] {
    auto root = DialogRoot("ConfirmMenu");
    auto* menu = root->AddComponent<shell::ConfirmMenu>();
    menu->DisableMenusUnderneath = false;

    Element* face = nullptr;
    Element* box = FramedBox(root.get(), BOX_SIZE, T::SUN, &face);
    engine::Text* text = Question(face);
    auto* cancel = ui::LabelButton(face, "CancelButton", "Cancel", T::NEUTRAL, ChoiceSize(), IconId::Cross);
    PlaceChoice(cancel, -(CHOICE_SIZE.x * 0.5f + 40));
    auto* confirm = ui::LabelButton(face, "ConfirmButton", "Yes", T::POSITIVE, ChoiceSize(), IconId::Check);
    PlaceChoice(confirm, CHOICE_SIZE.x * 0.5f + 40);
    cancel->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.box = box,
                .text = text,
                .confirmButton = confirm,
                .cancelButton = cancel,
                .pictures = Pictures(root.get(), box, face, text)});
    return root;
  });
}

engine::Prefab MessageMenuTemplate() {
  return engine::Prefab::Of<shell::MessageMenu>([] {
    auto root = DialogRoot("MessageMenu");
    auto* menu = root->AddComponent<shell::MessageMenu>();
    menu->DisableMenusUnderneath = false;

    Element* face = nullptr;
    Element* box = FramedBox(root.get(), BOX_SIZE, T::SKY, &face);
    engine::Text* text = Question(face);
    auto* ok = ui::LabelButton(face, "ConfirmButton", "OK", T::PRIMARY, ChoiceSize(), IconId::Check);
    PlaceChoice(ok, 0);
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.box = box, .text = text, .confirmButton = ok, .pictures = Pictures(root.get(), box, face, text)});
    return root;
  });
}

std::vector<Color32> SkyColors() { return {std::begin(T::SKY_PALETTE), std::end(T::SKY_PALETTE)}; }

engine::Prefab ColorSelectTemplate() {
  return engine::Prefab::Of<shell::ColorSelectMenu>([] {
    auto root = ui::ScreenRoot("ColorSelectMenu");
    auto* menu = root->AddComponent<shell::ColorSelectMenu>();
    menu->DisableMenusUnderneath = false;

    ui::ClosingBackdrop(root.get(), [menu] { menu->OnBackPressed(); });

    const std::vector<Color32> colors = SkyColors();
    constexpr int COLUMNS = 9;
    const float SWATCH = ui::FingerSide(140), GAP = ui::FingerGap(26);
    const int rows = (int(colors.size()) + COLUMNS - 1) / COLUMNS;
    const Vec2 gridSize{COLUMNS * SWATCH + (COLUMNS - 1) * GAP, rows * SWATCH + (rows - 1) * GAP};
    const Vec2 boxSize{gridSize.x + 160, gridSize.y + 460};

    Element* face = nullptr;
    FramedBox(root.get(), boxSize, T::SKY, &face);

    Element* heading = face->CreateChild("Heading");
    ui::Place(heading, {0.5f, 1}, {0, -30}, {900, 120});
    auto* title = ui::Label(heading, "Title", "Sky Colour", {560, 110}, T::FONT_HEADING, T::TEXT, true);
    title->element()->anchoredPosition = {60, 0};
    ui::Icon(heading, "Icon", IconId::Palette, 104)->element()->anchoredPosition = {-230, 0};

    shell::ColorPalette* palette = ui::SwatchGrid(face, "Palette", colors, COLUMNS, SWATCH, GAP);
    ui::Place(palette->element(), {0.5f, 1}, {0, -170 - gridSize.y * 0.5f}, gridSize);
    palette->element()->pivot = {0.5f, 0.5f};  // springs about its centre

    const Vec2 doneSize{400, ui::FingerSide(140)};
    auto* done = ui::LabelButton(face, "DoneButton", "Done", T::POSITIVE, doneSize, IconId::Check);
    ui::Place(done->element(), {0.5f, 0}, {0, 40 + doneSize.y * 0.5f}, doneSize);
    done->element()->pivot = {0.5f, 0.5f};
    done->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.palette = palette});
    return root;
  });
}

}  // namespace content
