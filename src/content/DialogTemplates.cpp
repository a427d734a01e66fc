#include "content/DialogTemplates.h"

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
constexpr float CHOICE_Y = -BOX_SIZE.y * 0.5f + 130;

// Dialogs leave the screen beneath visible (dimmed) and are made fresh for every showing.
std::unique_ptr<Element> DialogRoot(const char* name) {
  auto root = ui::ScreenRoot(name);
  ui::Backdrop(root.get());
  return root;
}

engine::Text* Question(Element* box) {
  auto* text = ui::Label(box, "Message", "", {BOX_SIZE.x - 140, 330}, T::FONT_HEADING, T::TEXT, true);
  text->element()->anchoredPosition = {0, 95};
  return text;
}

// A band of colour along the rounded top of a box gives the dialog its mood; a strip of the
// box's own colour squares off the band's lower edge.
void Ribbon(Element* box, Color32 color) {
  Element* band = box->CreateChild("Ribbon");
  band->anchorMin = {0, 1};
  band->anchorMax = {1, 1};
  band->pivot = {0.5f, 1};
  band->anchoredPosition = {0, 0};
  band->sizeDelta = {0, 2 * T::CORNER};
  auto* image = band->AddComponent<engine::Image>();
  image->color = color;
  image->cornerRadius = T::CORNER;
  image->raycastTarget = false;
  Element* cover = box->CreateChild("RibbonEdge");
  cover->anchorMin = {0, 1};
  cover->anchorMax = {1, 1};
  cover->pivot = {0.5f, 1};
  cover->anchoredPosition = {0, -T::CORNER};
  cover->sizeDelta = {0, T::CORNER};
  auto* edge = cover->AddComponent<engine::Image>();
  edge->color = T::PANEL;
  edge->raycastTarget = false;
}

}  // namespace

engine::Prefab ConfirmMenuTemplate() {
  return engine::Prefab::Of<shell::ConfirmMenu>([] {
    auto root = DialogRoot("ConfirmMenu");
    auto* menu = root->AddComponent<shell::ConfirmMenu>();
    menu->DisableMenusUnderneath = false;

    Element* box = ui::Panel(root.get(), "Box", BOX_SIZE)->element();
    Ribbon(box, T::SUN);
    engine::Text* text = Question(box);
    auto* cancel = ui::LabelButton(box, "CancelButton", "Cancel", T::NEUTRAL, CHOICE_SIZE, IconId::Cross);
    cancel->element()->anchoredPosition = {-(CHOICE_SIZE.x * 0.5f + 40), CHOICE_Y};
    auto* confirm = ui::LabelButton(box, "ConfirmButton", "Yes", T::POSITIVE, CHOICE_SIZE, IconId::Check);
    confirm->element()->anchoredPosition = {CHOICE_SIZE.x * 0.5f + 40, CHOICE_Y};
    cancel->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind(box, text, confirm, cancel);
    return root;
  });
}

engine::Prefab MessageMenuTemplate() {
  return engine::Prefab::Of<shell::MessageMenu>([] {
    auto root = DialogRoot("MessageMenu");
    auto* menu = root->AddComponent<shell::MessageMenu>();
    menu->DisableMenusUnderneath = false;

    Element* box = ui::Panel(root.get(), "Box", BOX_SIZE)->element();
    Ribbon(box, T::SKY);
    engine::Text* text = Question(box);
    auto* ok = ui::LabelButton(box, "ConfirmButton", "OK", T::PRIMARY, CHOICE_SIZE, IconId::Check);
    ok->element()->anchoredPosition = {0, CHOICE_Y};
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });

    menu->Bind(box, text, ok);
    return root;
  });
}

std::vector<Color32> SkyColors() {
  return {
      Color32::Hex(0xcdeefc),  // pale morning
      Color32::Hex(0x6cc6f2),  // day blue
      Color32::Hex(0x2f8fe0),  // noon
      Color32::Hex(0xffe08a),  // golden hour
      Color32::Hex(0xff9a4d),  // dusk orange
      Color32::Hex(0xff8fa8),  // sunset pink
      Color32::Hex(0x9a72d0),  // purple twilight
      Color32::Hex(0x25306b),  // night navy
      Color32::Hex(0x0e1030),  // midnight
      Color32::Hex(0x2bb8ac),  // underwater teal
      Color32::Hex(0x0f4f72),  // deep sea
      Color32::Hex(0xffc4dd),  // candy pink
      Color32::Hex(0xb8f2d2),  // mint
      Color32::Hex(0xfff59a),  // lemon
      Color32::Hex(0xd9ccff),  // lavender
      Color32::Hex(0x7d8796),  // storm grey
      Color32::Hex(0xc6f07a),  // alien green
      Color32::Hex(0xffffff),  // white
  };
}

engine::Prefab ColorSelectTemplate() {
  return engine::Prefab::Of<shell::ColorSelectMenu>([] {
    auto root = ui::ScreenRoot("ColorSelectMenu");
    auto* menu = root->AddComponent<shell::ColorSelectMenu>();
    menu->DisableMenusUnderneath = false;

    // Tapping beside the box is a way out too.
    auto* backdrop = ui::Backdrop(root.get());
    backdrop->element()->AddComponent<engine::Button>()->onClick.AddListener([menu] { menu->OnBackPressed(); });

    const std::vector<Color32> colors = SkyColors();
    constexpr int COLUMNS = 9;
    constexpr float SWATCH = 140, GAP = 26;
    const int rows = (int(colors.size()) + COLUMNS - 1) / COLUMNS;
    const Vec2 gridSize{COLUMNS * SWATCH + (COLUMNS - 1) * GAP, rows * SWATCH + (rows - 1) * GAP};
    const Vec2 boxSize{gridSize.x + 160, gridSize.y + 420};

    Element* box = ui::Panel(root.get(), "Box", boxSize)->element();
    Ribbon(box, T::SKY);

    Element* heading = box->CreateChild("Heading");
    ui::Place(heading, {0.5f, 1}, {0, -120}, {900, 120});
    auto* title = ui::Label(heading, "Title", "Sky Colour", {640, 110}, T::FONT_HEADING, T::TEXT, true);
    title->element()->anchoredPosition = {50, 0};
    ui::Icon(heading, "Icon", IconId::Palette, 100)->element()->anchoredPosition = {-290, 0};

    shell::ColorPalette* palette = ui::SwatchGrid(box, "Palette", colors, COLUMNS, SWATCH, GAP);
    palette->element()->anchoredPosition = {0, boxSize.y * 0.5f - 210 - gridSize.y * 0.5f};
    menu->ColorPalette = palette;

    auto* done = ui::LabelButton(box, "DoneButton", "Done", T::POSITIVE, {400, 140}, IconId::Check);
    done->element()->anchoredPosition = {0, -boxSize.y * 0.5f + 110};
    done->onClick.AddListener([menu] { menu->OnBackPressed(); });
    return root;
  });
}

}  // namespace content
