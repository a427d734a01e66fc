/*
 * Builds the film screen as one box whose white face holds three pages on top of each other: the
 * choice of size, the progress and the result. The buttons call the FilmMenu component directly,
 * while the parts that change during a run reach it through Bind. The listeners hold a plain
 * pointer to that component, which lives in the same tree as the buttons.
 */
#include "content/FilmTemplates.h"

#include <utility>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "films/FilmMenu.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float FACE_INSET = 14, FACE_TOP = 50;
constexpr float PICTURE = 220;
constexpr float BAR_WIDTH = 1000;
constexpr float CAPTION_HEIGHT = 150;
constexpr float CHOICE = 300;      // the two size buttons
constexpr float CHOICE_GAP = 40;   // between them, halved

// The film's picture at the top of the face.
void FilmPicture(Element* face, float top) {
  auto* icon = ui::Icon(face, "Picture", IconId::Film, PICTURE);
  ui::Place(icon->element(), {0.5f, 1}, {0, -top}, {PICTURE, PICTURE});
}

}  // namespace

engine::Prefab FilmMenuTemplate() {
  return engine::Prefab::Of<films::FilmMenu>([] {
    auto root = ui::ScreenRoot("FilmMenu");
    auto* menu = root->AddComponent<films::FilmMenu>();
    ui::Backdrop(root.get(), T::BACKDROP);

    const float button = ui::FingerSide(T::BUTTON_HEIGHT);
    // The height adds up what stands on the Done page from top to bottom: frame, picture, caption
    // and button with the spaces between. It comes to 574 plus the button, so a button of 120
    // gives 694.
    const Vec2 size{BAR_WIDTH + 160, FACE_TOP + FACE_INSET + 40 + PICTURE + 40 + CAPTION_HEIGHT + 20 + button + 40};
    Element* box = ui::Panel(root.get(), "Box", size, T::SKY, T::CORNER + 8)->element();
    Element* face = box->CreateChild("Face");
    face->Stretch(FACE_INSET, FACE_INSET, FACE_INSET, FACE_TOP);
    ui::Decor(face, T::PANEL, T::CORNER);

    // First the size: a small film (to send) or a big one.
    Element* choosing = face->CreateChild("Choosing");
    choosing->Stretch();
    const float choice = ui::FingerSide(CHOICE);
    const std::pair<const char*, const char*> SIZES[] = {{"SmallButton", "Small film"}, {"BigButton", "Big film"}};
    for (int i = 0; i < 2; ++i) {
      auto* button = ui::BigButton(choosing, SIZES[i].first, IconId::Film, SIZES[i].second, T::FILM, {choice, choice});
      // Each centre lies half a button plus CHOICE_GAP from the middle: at 300 they are at -190
      // and 190, which leaves 80 between the buttons. In this loop `button` is the widget and
      // hides the height of that name.
      ui::Place(button->element(), {0.5f, 0.5f}, {(i == 0 ? -1 : 1) * (choice * 0.5f + CHOICE_GAP), 0}, {choice, choice});
      button->element()->pivot = {0.5f, 0.5f};
      const int width = i == 0 ? films::SMALL_WIDTH : films::LARGE_WIDTH;
      // The width is captured by value, as the loop's variable is gone by the time of a click.
      button->onClick.AddListener([menu, width] { menu->Start(width); });
    }
    // Choosing and Done start hidden and Working starts shown, so a menu that begins with the
    // choice has to switch the pages itself.
    choosing->SetActive(false);

    // While it is made: the film's picture, the bar filling, Cancel.
    Element* working = face->CreateChild("Working");
    working->Stretch();
    FilmPicture(working, 40);
    Element* bar = working->CreateChild("Bar");
    // The bar is centred in the band that the caption takes on the Done page. With a button of 120
    // the centre is 255 above the face's lower edge.
    ui::Place(bar, {0.5f, 0}, {0, 40 + button + 20 + CAPTION_HEIGHT * 0.5f}, {BAR_WIDTH, 90});
    bar->pivot = {0.5f, 0.5f};
    ui::Decor(bar, T::COUNTER_TRACK, 45);
    Element* fill = bar->CreateChild("Fill");
    // Pinned to the left end and stretched over the bar's height, with no width yet: as the pivot
    // is on the left, added width grows to the right.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->pivot = {0, 0.5f};
    fill->sizeDelta = {0, 0};
    ui::Decor(fill, T::POSITIVE, 45);
    auto* cancel = ui::LabelButton(working, "CancelButton", "Cancel", T::NEUTRAL, {440, button}, IconId::Cross);
    ui::Place(cancel->element(), {0.5f, 0}, {0, 40 + button * 0.5f}, {440, button});
    cancel->element()->pivot = {0.5f, 0.5f};
    cancel->onClick.AddListener([menu] { menu->Cancel(); });

    // Once it ended: the picture (crossed out when there is no film), where it went, OK.
    Element* done = face->CreateChild("Done");
    done->Stretch();
    FilmPicture(done, 40);
    auto* no = ui::Icon(done, "NoMark", IconId::No, PICTURE * 0.6f);
    // The mark is 132 wide and starts 128 below the face's top, so its lower edge meets the
    // picture's at 260, and it sticks out on the right.
    ui::Place(no->element(), {0.5f, 1}, {PICTURE * 0.4f, -40 - PICTURE * 0.4f}, {PICTURE * 0.6f, PICTURE * 0.6f});
    no->element()->SetActive(false);
    auto* caption = ui::Label(done, "Caption", "", {BAR_WIDTH, CAPTION_HEIGHT}, T::FONT_BODY, T::TEXT, true);
    ui::Place(caption->element(), {0.5f, 0}, {0, 40 + button + 20 + CAPTION_HEIGHT * 0.5f}, {BAR_WIDTH, CAPTION_HEIGHT});
    caption->element()->pivot = {0.5f, 0.5f};
    caption->minFontSize = T::FONT_SMALL;
    auto* ok = ui::LabelButton(done, "OkButton", "OK", T::POSITIVE, {440, button}, IconId::Check);
    ui::Place(ok->element(), {0.5f, 0}, {0, 40 + button * 0.5f}, {440, button});
    ok->element()->pivot = {0.5f, 0.5f};
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });
    done->SetActive(false);

    menu->Bind({.box = box,
                .choosing = choosing,
                .working = working,
                .barFill = fill,
                .cancelButton = cancel,
                .done = done,
                .noMark = no->element(),
                .caption = caption});
    return root;
  });
}

}  // namespace content
