/*
 * Builds three dialogs as prefabs, where each builder lambda makes a root, adds the menu
 * component, lays out the box and its controls, and hands the parts to the menu through Bind
 * before returning the root. The confirm and message dialogs share one box size and one text area,
 * while the colour dialog grows with the number of sky colours. Cancel, OK and Done all close
 * through the menu's OnBackPressed. Their listeners hold the menu as a raw pointer, which works
 * because menu and buttons live in the same element tree.
 */
#include "content/DialogTemplates.h"

#include <iterator>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "shell/ColorSelectMenu.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr Vec2 BOX_SIZE{1240, 640};
constexpr Vec2 CHOICE_SIZE{440, 150};
// Comes to -320 + 150 = -170, measured from the middle of the face. A button 150 high then spans
// -245 to -95 and clears the question, whose lower edge is at 95 - 165 = -70.
constexpr float CHOICE_Y = -BOX_SIZE.y * 0.5f + 150;

// Dialogs leave the screen beneath visible (dimmed) and are made fresh for every showing.
std::unique_ptr<Element> DialogRoot(const char* name) {
  auto root = ui::ScreenRoot(name);
  ui::Backdrop(root.get());
  return root;
}

engine::Text* Question(Element* box) {
  // Starts empty, since the wording belongs to the menu, which gets this label through Bind.
  auto* text = ui::Label(box, "Message", "", {BOX_SIZE.x - 140, 330}, T::FONT_HEADING, T::TEXT, true);
  text->element()->anchoredPosition = {0, 95};
  return text;
}

// The box: a rounded card of `frame` colour with a white face inside, a deeper band of the
// colour along the top. Returns the box (the element that springs); content goes on the face.
Element* FramedBox(Element* root, Vec2 size, Color32 frame, Element** face) {
  Element* box = ui::Panel(root, "Box", size, frame, T::CORNER + 8)->element();
  Element* inner = box->CreateChild("Face");
  // Insets run left, bottom, right, top. A 1240 x 640 box gets a face of 1212 x 576 whose middle
  // lies 18 units below the box's own, and content placed on the face counts from there.
  inner->Stretch(14, 14, 14, 50);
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
    auto* cancel = ui::LabelButton(face, "CancelButton", "Cancel", T::NEUTRAL, CHOICE_SIZE, IconId::Cross);
    // Half a button plus 40 puts the two centres at -260 and 260, which leaves 80 units between
    // the buttons.
    cancel->element()->anchoredPosition = {-(CHOICE_SIZE.x * 0.5f + 40), CHOICE_Y};
    auto* confirm = ui::LabelButton(face, "ConfirmButton", "Yes", T::POSITIVE, CHOICE_SIZE, IconId::Check);
    confirm->element()->anchoredPosition = {CHOICE_SIZE.x * 0.5f + 40, CHOICE_Y};
    // Cancelling is the same as going back. The confirm button gets no listener here; the menu
    // receives it through Bind.
    cancel->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.box = box, .text = text, .confirmButton = confirm, .cancelButton = cancel});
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
    auto* ok = ui::LabelButton(face, "ConfirmButton", "OK", T::PRIMARY, CHOICE_SIZE, IconId::Check);
    ok->element()->anchoredPosition = {0, CHOICE_Y};
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.box = box, .text = text, .confirmButton = ok});
    return root;
  });
}

std::vector<Color32> SkyColors() { return {std::begin(T::SKY_PALETTE), std::end(T::SKY_PALETTE)}; }

engine::Prefab ColorSelectTemplate() {
  return engine::Prefab::Of<shell::ColorSelectMenu>([] {
    auto root = ui::ScreenRoot("ColorSelectMenu");
    auto* menu = root->AddComponent<shell::ColorSelectMenu>();
    menu->DisableMenusUnderneath = false;

    // Made before the box so that it lies behind it. It is given the same action as Done, unlike
    // the plain backdrop of the other two dialogs.
    ui::ClosingBackdrop(root.get(), [menu] { menu->OnBackPressed(); });

    const std::vector<Color32> colors = SkyColors();
    constexpr int COLUMNS = 9;
    constexpr float SWATCH = 140, GAP = 26;
    // Rounds up so that a partly filled last row counts: 20 colours give (20 + 8) / 9 = 3 rows.
    const int rows = (int(colors.size()) + COLUMNS - 1) / COLUMNS;
    const Vec2 gridSize{COLUMNS * SWATCH + (COLUMNS - 1) * GAP, rows * SWATCH + (rows - 1) * GAP};
    // The extra 460 is 64 for the box's rim, 170 above the grid, 180 for the Done button with its
    // margin, and 46 between grid and button. Change one of these and the others must follow.
    const Vec2 boxSize{gridSize.x + 160, gridSize.y + 460};

    Element* face = nullptr;
    FramedBox(root.get(), boxSize, T::SKY, &face);

    Element* heading = face->CreateChild("Heading");
    ui::Place(heading, {0.5f, 1}, {0, -30}, {900, 120});
    auto* title = ui::Label(heading, "Title", "Sky Colour", {560, 110}, T::FONT_HEADING, T::TEXT, true);
    title->element()->anchoredPosition = {60, 0};
    ui::Icon(heading, "Icon", IconId::Palette, 104)->element()->anchoredPosition = {-230, 0};

    shell::ColorPalette* palette = ui::SwatchGrid(face, "Palette", colors, COLUMNS, SWATCH, GAP);
    // The pivot moves to the centre on the next line, so y has to name the grid's middle: 170
    // below the top of the face plus half the grid's height.
    ui::Place(palette->element(), {0.5f, 1}, {0, -170 - gridSize.y * 0.5f}, gridSize);
    palette->element()->pivot = {0.5f, 0.5f};  // springs about its centre

    auto* done = ui::LabelButton(face, "DoneButton", "Done", T::POSITIVE, {400, 140}, IconId::Check);
    // The 70 is half the button's height, so its lower edge stays 40 above the bottom of the face.
    ui::Place(done->element(), {0.5f, 0}, {0, 40 + 70}, {400, 140});
    done->element()->pivot = {0.5f, 0.5f};
    done->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind({.palette = palette});
    return root;
  });
}

}  // namespace content
