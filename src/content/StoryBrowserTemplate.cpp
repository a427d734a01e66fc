#include "content/StoryBrowserTemplate.h"

#include <algorithm>

#include <string>
#include <vector>

#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "library/StoryBrowser.h"
#include "library/StoryEntry.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float TAB_WIDTH = 470;
constexpr float FOLDER_TOP = 230;     // from the screen's top edge to the tabs
constexpr float PICTURE_CELL = 128;
constexpr float PICTURE_GAP = 12;

// A folder: its tab at `tabX` from the folder's left edge, and the body under the tabs with
// the lighter inside that holds the card row. Returns the inside.
Element* Folder(Element* folders, const std::string& name, float tabX, IconId icon, const std::string& label,
                library::StoryBrowser* screen, int index) {
  // The folder covers the whole area, so the two folders overlap and only tabX keeps their tabs
  // apart.
  Element* folder = folders->CreateChild(name);
  folder->Stretch();
  Element* tab = folder->CreateChild("TopTab");
  // The tab is one corner radius taller than its visible part. The extra length reaches behind the
  // body, which starts TAB_HEIGHT down in the same colour, so the tab's rounded lower corners
  // don't show and the two look like one piece.
  ui::Place(tab, {0, 1}, {tabX, 0}, {TAB_WIDTH, T::TAB_HEIGHT + T::CORNER});
  tab->pivot = {0, 1};
  auto* face = tab->AddComponent<engine::Image>();
  face->color = T::FOLDER_TAB;
  face->cornerRadius = T::CORNER;
  auto* button = tab->AddComponent<engine::Button>();
  button->pressedScale = 1;  // the tab stays joined to its folder
  button->onClick.AddListener([screen, index] { screen->ToggleFolder(index); });
  Element* mark = tab->CreateChild("Mark");
  // Centred on the visible TAB_HEIGHT, not on the taller tab, or the icon and label would sit too
  // low.
  ui::Place(mark, {0.5f, 1}, {0, -T::TAB_HEIGHT * 0.5f}, {TAB_WIDTH - 40, T::TAB_HEIGHT});
  mark->pivot = {0.5f, 0.5f};
  // With a tab 470 wide the icon's centre is at -157 and its right edge at -109. The label below
  // is 280 wide around 62, so it starts at -78 and the two stay 31 apart.
  ui::Icon(mark, "Icon", icon, 96)->element()->anchoredPosition = {-TAB_WIDTH * 0.5f + 78, 0};
  auto* text = ui::Label(mark, "Label", label, {TAB_WIDTH - 190, T::TAB_HEIGHT - 20}, T::FONT_HEADING, T::TEXT, true);
  text->element()->anchoredPosition = {62, 0};
  text->wrap = false;

  Element* body = folder->CreateChild("Body");
  body->Stretch(0, 0, 0, T::TAB_HEIGHT);
  ui::Decor(body, T::FOLDER_TAB, T::CORNER);
  // The body takes the taps that would reach the folder behind it.
  body->GetComponent<engine::Image>()->raycastTarget = true;
  ui::AddShadow(body, {0, -10});
  Element* inside = body->CreateChild("Inside");
  // The margin of 24 leaves a rim of the folder's colour around the inside.
  inside->Stretch(24, 24, 24, 24);
  ui::Decor(inside, T::FOLDER_INSIDE, T::CORNER - 8);
  return inside;
}

// Play sits between edit and delete, a finger's gap from each: how far they are from the middle.
// On a dense screen the buttons grow and the card widens to hold them.
float PlayToSide() { return ui::FingerSide(112) * 0.5f + ui::FingerGap(12) + ui::FingerSide(T::CARD_BUTTON) * 0.5f; }

// Wide enough for the title between the film and share buttons in the top corners.
Vec2 StoryCardSize() {
  const float corner = ui::FingerSide(T::CARD_BUTTON) + ui::FingerGap(8);
  return {std::max(T::CARD_WIDTH, 2 * PlayToSide() + ui::FingerSide(T::CARD_BUTTON) + 24) + corner, T::CARD_HEIGHT};
}

// Builds the hint that explains starring, a pointing hand and a star above one line of text. It is
// left active and passed to the screen as starTutorial.
Element* StarHint(Element* inside) {
  Element* hint = inside->CreateChild("StarHint");
  ui::Place(hint, {0.5f, 0.5f}, {0, 0}, {1300, 420});
  Element* pictures = hint->CreateChild("Pictures");
  ui::Place(pictures, {0.5f, 1}, {0, -120}, {520, 220});
  // With the pivot in the middle, -120 places the centre of the pictures, 90 above the hint's own
  // centre. They reach down to -20 and the text begins at -45, so they don't touch.
  pictures->pivot = {0.5f, 0.5f};
  ui::Icon(pictures, "Point", IconId::Point, 200)->element()->anchoredPosition = {-130, 0};
  auto* star = ui::Icon(pictures, "Star", IconId::Star, 220);
  star->element()->anchoredPosition = {130, 0};
  star->element()->localRotation = -10;
  auto* text = ui::Label(hint, "HintText", "Open a story and tap its star to keep it here.", {1300, 150},
                         T::FONT_HEADING, T::TEXT_MUTED, true);
  text->element()->anchoredPosition = {0, -120};
  return hint;
}

}  // namespace

engine::Prefab StoryCardTemplate() {
  return engine::Prefab::Of<library::StoryEntry>([] {
    const float playSide = ui::FingerSide(112);
    const float beside = PlayToSide();
    const Vec2 size = StoryCardSize();
    auto root = std::make_unique<Element>("StoryCard");
    ui::Place(root.get(), {0.5f, 0.5f}, {0, 0}, size);
    auto* card = root->AddComponent<library::StoryEntry>();
    Element* face = ui::CardFace(root.get(), size);
    Element* panel = face->CreateChild("Panel");
    panel->Stretch();
    ui::Decor(panel, T::PANEL, T::CORNER);
    ui::AddShadow(panel, {0, -12});

    // The title on up to two lines, as a document card's name.
    // The film button in the top-left corner, the share button in the top-right, the title between.
    const float shareSide = ui::FingerSide(T::CARD_BUTTON);
    const float shareGap = ui::FingerGap(8);
    auto* title = ui::Label(panel, "Title", "", {size.x - 44 - 2 * (shareSide + shareGap), 128}, T::FONT_CARD, T::TEXT, true);
    title->element()->anchoredPosition = {0, 222};
    title->minFontSize = T::FONT_CARD_MIN;
    title->ellipsize = true;

    const float block = 2 * PICTURE_CELL + PICTURE_GAP;
    Element* cast = panel->CreateChild("Cast");
    ui::Place(cast, {0.5f, 0.5f}, {0, 14}, {block, block});
    std::vector<engine::RawImage*> pictures;
    for (int i = 0; i < 4; ++i) {
      const float x = (i % 2 == 0 ? -1 : 1) * (PICTURE_CELL + PICTURE_GAP) * 0.5f;
      const float y = (i < 2 ? 1 : -1) * (PICTURE_CELL + PICTURE_GAP) * 0.5f;
      Element* cell = ui::CheckerFrame(cast, "Slot" + std::to_string(i), PICTURE_CELL);
      cell->anchoredPosition = {x, y};
      Element* picture = cell->FindDeep("Picture");
      picture->name = "Character" + std::to_string(i);
      pictures.push_back(ui::Decor<engine::RawImage>(picture));
      picture->SetActive(false);
    }

    auto* play = ui::IconButton(panel, "PlayButton", IconId::Play, T::SUN, playSide);
    play->element()->anchoredPosition = {0, -190};
    auto* edit = ui::CardButton(panel, "EditButton", IconId::Pencil, T::PRIMARY, {-beside, -190});
    auto* del = ui::CardButton(panel, "DeleteButton", IconId::Trash, T::NEGATIVE, {beside, -190});

    // Hung from the card's top-right corner, inside the card however big a finger needs it.
    auto* share = ui::CardButton(panel, "ShareButton", IconId::Share, T::SKY,
                                 {size.x * 0.5f - 10 - shareSide * 0.5f, size.y * 0.5f - 10 - shareSide * 0.5f});
    auto* film = ui::CardButton(panel, "FilmButton", IconId::Film, T::FILM,
                                {-size.x * 0.5f + 10 + shareSide * 0.5f, size.y * 0.5f - 10 - shareSide * 0.5f});

    card->Bind({.titleText = title,
                .characterImages = pictures,
                .deleteButton = del,
                .editButton = edit,
                .playButton = play,
                .shareButton = share,
                .filmButton = film});
    return root;
  });
}

engine::Prefab StoryBrowserTemplate() {
  return engine::Prefab::Of<library::StoryBrowser>([] {
    auto root = ui::ScreenRoot("StoryBrowser");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<library::StoryBrowser>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });
    ui::TrashButton(root.get())->onClick.AddListener([screen] { screen->OpenTrash(); });
    ui::Header(root.get(), IconId::Stories, "My Stories", 900);

    Element* folders = root->CreateChild("Folders");
    folders->Stretch(60, 40, 60, FOLDER_TOP);
    Element* starredInside = Folder(folders, "StarredFolder", 40, IconId::Star, "Starred", screen, 0);
    Element* allInside = Folder(folders, "AllFolder", 40 + TAB_WIDTH + 30, IconId::Stories, "Stories", screen, 1);

    Element* starredRow = ui::CardRow(starredInside, "Cards", 0, 0, 0, 12);
    Element* hint = StarHint(starredInside);
    // A little room above the cards: the tab of the folder behind is a finger's gap from them.
    Element* allRow = ui::CardRow(allInside, "Cards", 0, 0, 0, 12);
    ui::CreateCard(allRow, "NewStoryCard", "New Story", StoryCardSize())->onClick.AddListener([screen] { screen->NewStoryPressed(); });

    Element* blocker = root->CreateChild("Blocker");
    blocker->Stretch();
    blocker->AddComponent<engine::Image>()->color = T::BLOCKER;

    screen->Bind({.folders = {folders->Find("StarredFolder"), folders->Find("AllFolder")},
                  .folderListAnchors = {starredRow, allRow},
                  .storyCardTemplate = StoryCardTemplate(),
                  .starTutorial = hint,
                  .blocker = blocker});
    return root;
  });
}

}  // namespace content
