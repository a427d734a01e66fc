/*
 * Builds the element tree of the recording dialog and connects it to the RecorderMenu component on
 * its root. The menu component is made first, because the button listeners capture its pointer;
 * the parts follow from top to bottom, and Bind comes last, once the pieces it hands over exist.
 * From then on a tap runs from a button's listener into a RecorderMenu method, and the menu
 * reaches the marks, bars, waveform and panels through the bound pointers. The take buttons and
 * the problem panel share the lower part of the face, so their positions depend on each other.
 */
#include "content/RecorderTemplate.h"

#include "content/IconArt.h"
#include "content/RecorderArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "recorder/RecorderMenu.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr Vec2 BOX{1500, 900};
constexpr float HEADING = 150;
constexpr float RECORD = 340;             // the big button's diameter
constexpr Vec2 METER{76, RECORD};
constexpr Vec2 TIME_BAR{1000, 44};
constexpr float TAKE_BUTTON = 150;
constexpr float MAIN_Y = 50;              // the button's centre above the face's middle

// A rounded bar of `size` whose "Fill" child shows a fraction of it.
engine::Image* FillBar(Element* parent, const std::string& name, Vec2 at, Vec2 size, Color32 fill,
                       engine::Image::FillMethod method) {
  // Returns the inner image, not the bar, so a caller moves the level through fillAmount alone,
  // from 0 for empty; the bar's own element stays behind as the track.
  Element* bar = parent->CreateChild(name);
  ui::Place(bar, {0.5f, 0.5f}, at, size);
  bar->pivot = {0.5f, 0.5f};
  ui::Decor(bar, T::PANEL_SOFT, std::min(size.x, size.y) * 0.5f);
  Element* inside = bar->CreateChild("Fill");
  inside->Stretch(6, 6, 6, 6);
  // The radius shrinks by the same 6 units as the inset, which keeps both outlines parallel: the
  // 76 wide meter has radius 38 outside and 32 inside.
  auto* image = ui::Decor(inside, fill, std::min(size.x, size.y) * 0.5f - 6);
  image->fillMethod = method;
  image->fillAmount = 0;
  return image;
}

}  // namespace

engine::Prefab RecorderMenuTemplate() {
  return engine::Prefab::Of<recorder::RecorderMenu>([] {
    auto root = ui::ScreenRoot("RecorderMenu");
    auto* menu = root->AddComponent<recorder::RecorderMenu>();
    menu->DisableMenusUnderneath = false;  // a dialog: the code stays visible beneath
    auto* player = root->AddComponent<engine::SoundPlayer>();
    ui::ClosingBackdrop(root.get(), [menu] { menu->OnBackPressed(); });

    Element* box = ui::Panel(root.get(), "Box", BOX, T::BLOCK_SOUND, T::CORNER + 8)->element();
    Element* face = box->CreateChild("Face");
    face->Stretch(14, 14, 14, 50);
    ui::Decor(face, T::PANEL, T::CORNER);

    Element* heading = face->CreateChild("Heading");
    // With a centred pivot the heading covers 10 to 160 units below the face's top edge; the
    // "Problem" panel's top inset of HEADING + 10 starts right there.
    ui::Place(heading, {0.5f, 1}, {0, -HEADING * 0.5f - 10}, {800, HEADING});
    heading->pivot = {0.5f, 0.5f};
    Element* mic = heading->CreateChild("Icon");
    ui::Place(mic, {0.5f, 0.5f}, {-260, 0}, {T::HEADER_ICON, T::HEADER_ICON});
    ui::Decor(mic)->texture = MicrophonePicture();
    auto* title = ui::Label(heading, "Title", "Record a sound", {560, HEADING - 20}, T::FONT_HEADER, T::TEXT, true);
    title->element()->anchoredPosition = {80, 0};

    const float closeSide = ui::FingerSide(T::BUTTON_HEIGHT);
    auto* close = ui::IconButton(face, "CloseButton", IconId::Cross, T::NEUTRAL, closeSide);
    // Half the side plus 20 keeps a margin of 20 to both edges however large closeSide turns out:
    // a side of 140 puts the centre 90 in from the corner.
    ui::Place(close->element(), {1, 1}, {-20 - closeSide * 0.5f, -20 - closeSide * 0.5f}, {closeSide, closeSide});
    close->element()->pivot = {0.5f, 0.5f};
    close->onClick.AddListener([menu] { menu->OnBackPressed(); });

    // The big round button: red with a white dot, a white square while it records.
    auto* record = ui::IconButton(face, "RecordButton", IconId::Sound, T::NEGATIVE, RECORD);
    record->element()->anchoredPosition = {-300, MAIN_Y};
    if (Element* icon = record->element()->Find("Icon")) icon->SetActive(false);  // the marks say it
    // Both marks sit on the same centre and are left active here; the menu receives them as
    // startMark and stopMark. A radius of 75 on a side of 150 makes the dot a full circle.
    Element* dot = record->element()->CreateChild("StartMark");
    ui::Place(dot, {0.5f, 0.5f}, {0, 0}, {150, 150});
    ui::Decor(dot, T::PANEL, 75);
    Element* square = record->element()->CreateChild("StopMark");
    ui::Place(square, {0.5f, 0.5f}, {0, 0}, {130, 130});
    ui::Decor(square, T::PANEL, 18);
    record->onClick.AddListener([menu] { menu->Toggle(); });

    engine::Image* level =
        FillBar(face, "Level", {-40, MAIN_Y}, METER, T::POSITIVE, engine::Image::FillMethod::Vertical);
    // The bar's centre is at 50 - 170 - 70 = -190, so its upper edge at -168 stays 48 below the
    // round button's lower edge at -120.
    engine::Image* time =
        FillBar(face, "TimeUsed", {0, MAIN_Y - RECORD * 0.5f - 70}, TIME_BAR, T::SUN, engine::Image::FillMethod::Horizontal);

    Element* wave = face->CreateChild("Waveform");
    ui::Place(wave, {0.5f, 0.5f}, {300, MAIN_Y}, {RECORD - 20, RECORD - 20});
    wave->pivot = {0.5f, 0.5f};
    engine::Image* waveform = ui::Decor(wave);
    waveform->preserveAspect = true;

    // Play, try again, keep: along the bottom once there is a take.
    Element* takes = face->CreateChild("TakeButtons");
    takes->Stretch(0, 0, 0, 0);
    const float takeSide = ui::FingerSide(TAKE_BUTTON);
    // One row per button; the member pointer lets the loop below wire all three the same way.
    const struct {
      const char* name;
      IconId icon;
      Color32 color;
      float x;
      void (recorder::RecorderMenu::*act)();
    } buttons[] = {{"PlayButton", IconId::Play, T::PRIMARY, -260, &recorder::RecorderMenu::Play},
                   {"TryAgainButton", IconId::Undo, T::NEUTRAL, 0, &recorder::RecorderMenu::TryAgain},
                   {"KeepButton", IconId::Check, T::POSITIVE, 260, &recorder::RecorderMenu::Keep}};
    for (const auto& b : buttons) {
      auto* button = ui::IconButton(takes, b.name, b.icon, b.color, takeSide);
      ui::Place(button->element(), {0.5f, 0}, {b.x, 40 + takeSide * 0.5f}, {takeSide, takeSide});
      button->element()->pivot = {0.5f, 0.5f};
      // The listener copies b.act, because the table is a local that is gone by the time of a tap;
      // capturing b by reference would dangle.
      button->onClick.AddListener([menu, act = b.act] { (menu->*act)(); });
    }

    // The microphone's failure: the picture first, its caption, and OK.
    Element* problem = face->CreateChild("Problem");
    problem->Stretch(0, 0, 0, HEADING + 10);
    Element* crossed = problem->CreateChild("Picture");
    ui::Place(crossed, {0.5f, 0.5f}, {0, 130}, {280, 280});
    ui::Decor(crossed)->texture = NoMicrophonePicture();
    auto* caption = ui::Label(problem, "Caption", "", {1200, 120}, T::FONT_HEADING, T::TEXT, true);
    caption->element()->anchoredPosition = {0, -80};
    // Same size and place as "TryAgainButton", so takeButtons and problem must not be shown at the
    // same time.
    auto* ok = ui::IconButton(problem, "OkButton", IconId::Check, T::POSITIVE, takeSide);
    ui::Place(ok->element(), {0.5f, 0}, {0, 40 + takeSide * 0.5f}, {takeSide, takeSide});
    ok->element()->pivot = {0.5f, 0.5f};
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });

    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // a new part goes in at its declared place.
    menu->Bind({.box = box,
                .recordButton = record,
                .startMark = dot,
                .stopMark = square,
                .level = level,
                .timeUsed = time,
                .waveform = waveform,
                .takeButtons = takes,
                .problem = problem,
                .problemCaption = caption,
                .player = player});
    return root;
  });
}

}  // namespace content
