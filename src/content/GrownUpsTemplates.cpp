/*
 * Builds four screens: a sum to be answered on a number pad, the corner with its file buttons and
 * settings, the scrolled licences, and the progress and result of a story file. Each builder makes
 * a root, adds the menu component, hangs the elements below it and connects clicks to the
 * component, then calls Bind with the parts the component needs later. Listeners hold plain
 * pointers to a component of the same tree. Many positions are derived from the finger sizes, so a
 * larger button also moves its neighbours and can enlarge the box.
 */
#include "content/GrownUpsTemplates.h"

#include <algorithm>
#include <string>

#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/ReadAloudSwitch.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Engine.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "grownups/GrownUpCheck.h"
#include "grownups/GrownUpsCorner.h"
#include "grownups/NoticesMenu.h"
#include "grownups/StoryFileMenu.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

// The coloured frame shows 14 units wide at the left, right and bottom of the face and 50 at the
// top.
constexpr float FACE_INSET = 14, FACE_TOP = 50;
// Smallest key size and spacing; the finger sizes can raise both.
constexpr float KEY = 150, KEY_GAP = 22;

// A dialog's box: a coloured frame with a white face; content goes on the face.
Element* Box(Element* root, Vec2 size, engine::Color32 frame, Element** face) {
  Element* box = ui::Panel(root, "Box", size, frame, T::CORNER + 8)->element();
  Element* inner = box->CreateChild("Face");
  inner->Stretch(FACE_INSET, FACE_INSET, FACE_INSET, FACE_TOP);
  ui::Decor(inner, T::PANEL, T::CORNER);
  *face = inner;
  // The caller gets two elements: the box as the result, to hand to Bind, and the face through the
  // parameter, which must not be null.
  return box;
}

engine::Button* CloseButton(Element* face, float side) {
  auto* close = ui::IconButton(face, "CloseButton", IconId::Cross, T::PANEL_SOFT, side);
  // The offset is for the button's centre, so half a side is added to keep its edges 20 from the
  // corner: a side of 120 puts the centre 80 in from the top and the right. The caller attaches
  // the listener.
  ui::Place(close->element(), {1, 1}, {-20 - side * 0.5f, -20 - side * 0.5f}, {side, side});
  close->element()->pivot = {0.5f, 0.5f};
  return close;
}

// One picture of the result: the item on the checker as its card shows it, its name beneath.
engine::Prefab ResultPictureTemplate(Vec2 tile, float side) {
  // Both sizes are captured by value, as the prefab outlives the call that made it.
  return engine::Prefab::Of<Element>([tile, side] {
    auto root = std::make_unique<Element>("ResultPicture");
    root->sizeDelta = tile;
    Element* frame = ui::CheckerFrame(root.get(), "Frame", side);
    ui::Place(frame, {0.5f, 1}, {0, 0}, {side, side});
    ui::Decor(frame->FindDeep("Picture"))->texture = engine::EmptyPicture();
    // The name takes what the picture leaves of the tile, less a space of 6: a tile 276 high with
    // a picture of 200 leaves 70. A long name may shrink to FONT_CARD_MIN, and the ellipsis cuts
    // what still does not fit.
    auto* name = ui::Label(root.get(), "Name", "", {tile.x, tile.y - side - 6}, T::FONT_CARD, T::TEXT, true);
    ui::Place(name->element(), {0.5f, 0}, {0, 0}, {tile.x, tile.y - side - 6});
    name->minFontSize = T::FONT_CARD_MIN;
    name->ellipsize = true;
    return root;
  });
}

}  // namespace

engine::Prefab GrownUpCheckTemplate() {
  return engine::Prefab::Of<grownups::GrownUpCheck>([] {
    auto root = ui::ScreenRoot("GrownUpCheck");
    auto* check = root->AddComponent<grownups::GrownUpCheck>();
    // Leaves the menus below this one enabled while the check is up; the other screens built here
    // do not touch this flag.
    check->DisableMenusUnderneath = false;
    // A tap beside the box takes the same way out as the close button.
    ui::ClosingBackdrop(root.get(), [check] { check->OnBackPressed(); });

    const float key = ui::FingerSide(KEY);
    const float gap = ui::FingerGap(KEY_GAP);
    // Three columns and four rows with spaces only between the keys: keys of 150 with gaps of 22
    // make a pad of 494 x 666, and with it a box 1342 wide.
    const Vec2 pad{3 * key + 2 * gap, 4 * key + 3 * gap};
    const float closeSide = ui::FingerSide(T::BUTTON_HEIGHT);
    // The close button stands in a band above the pad.
    const Vec2 size{760 + pad.x + 60 + FACE_INSET * 2, pad.y + closeSide + 80 + FACE_TOP + FACE_INSET};
    Element* face = nullptr;
    Element* box = Box(root.get(), size, T::PRIMARY, &face);

    // The question on the left: the key for grown-ups, the sum, the answer typed so far.
    Element* question = face->CreateChild("Question");
    // Centred 400 from the face's left, the block spans 40 to 760. With keys of 150 the face is
    // 1314 wide and the pad begins at 790, so 30 units part them; a wider pad widens the box and
    // keeps that space.
    ui::Place(question, {0, 0.5f}, {40 + 360, 0}, {720, pad.y + closeSide});
    question->pivot = {0.5f, 0.5f};
    // Offsets in this block count from its middle. The icon's centre is 110 below the block's top,
    // which leaves 20 above it, and the hint further down ends on the block's lower edge.
    ui::Icon(question, "Icon", IconId::Key, 180)->element()->anchoredPosition = {0, (pad.y + closeSide) * 0.5f - 110};
    auto* sum = ui::Label(question, "Sum", "", {700, 170}, T::FONT_TITLE * 0.8f, T::TEXT, true);
    sum->element()->anchoredPosition = {0, 10};
    Element* well = question->CreateChild("AnswerWell");
    ui::Place(well, {0.5f, 0.5f}, {0, -170}, {340, 150});
    ui::Decor(well, T::PANEL_SOFT, T::CORNER);
    auto* answer = ui::Label(well, "Answer", "?", {320, 140}, T::FONT_TITLE * 0.8f, T::PRIMARY, true);
    auto* hint = ui::Label(question, "Hint", "For grown-ups", {700, 70}, T::FONT_SMALL, T::TEXT_MUTED, true);
    hint->element()->anchoredPosition = {0, -(pad.y + closeSide) * 0.5f + 35};

    // The number pad on the right: 1 to 9, then delete, 0 and the check.
    Element* keys = face->CreateChild("Pad");
    // The pad keeps 30 from the face's right and lower edges. Of the 80 units of spacing in the
    // box's height, 30 go below the pad and 20 above the close button, so 30 remain between the
    // two.
    ui::Place(keys, {1, 0}, {-30 - pad.x * 0.5f, 30 + pad.y * 0.5f}, pad);
    keys->pivot = {0.5f, 0.5f};
    auto place = [&](engine::Button* b, int column, int row) {
      // Column 1 is the middle one, and the four rows lie evenly around the pad's centre. With a
      // step of 172, column 0 of row 0 is at (-172, 258) and row 3 is at -258.
      b->element()->anchoredPosition = {(column - 1) * (key + gap), (1.5f - row) * (key + gap)};
    };
    for (int digit = 0; digit <= 9; ++digit) {
      auto* b = ui::LabelButton(keys, "Digit" + std::to_string(digit), std::to_string(digit), T::SKY, {key, key});
      // The search includes inactive children, and a button without a label keeps its look.
      if (auto* label = b->element()->GetComponentInChildren<engine::Text>(true)) label->fontSize = T::FONT_HEADER;
      // 1 to 9 fill the rows from the top: 6 goes to column 2 of row 1. 0 stands apart in the
      // middle of the last row, between delete and the check.
      if (digit == 0) place(b, 1, 3);
      else place(b, (digit - 1) % 3, (digit - 1) / 3);
      // The digit is captured by value, so each key keeps its own number after the loop has moved
      // on.
      b->onClick.AddListener([check, digit] { check->PressDigit(digit); });
    }
    auto* remove = ui::IconButton(keys, "DeleteButton", IconId::Backspace, T::NEUTRAL, key);
    place(remove, 0, 3);
    remove->onClick.AddListener([check] { check->DeleteDigit(); });
    auto* ok = ui::IconButton(keys, "OkButton", IconId::Check, T::POSITIVE, key);
    place(ok, 2, 3);
    ok->onClick.AddListener([check] { check->Confirm(); });

    CloseButton(face, closeSide)->onClick.AddListener([check] { check->OnBackPressed(); });
    check->Bind({.box = box, .sum = sum, .answer = answer, .okButton = ok});
    return root;
  });
}

engine::Prefab GrownUpsCornerTemplate() {
  return engine::Prefab::Of<grownups::GrownUpsCorner>([] {
    auto root = ui::ScreenRoot("GrownUpsCorner");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* corner = root->AddComponent<grownups::GrownUpsCorner>();
    ui::BackButton(root.get())->onClick.AddListener([corner] { corner->OnBackPressed(); });
    ui::Header(root.get(), IconId::Key, "Grown-ups", 760);

    struct Entry {
      const char* name;
      IconId icon;
      const char* label;
      engine::Color32 color;
      // The handler is a pointer to a member function, so one loop can build and connect all the
      // entries.
      void (grownups::GrownUpsCorner::*action)();
    };
    const Entry entries[] = {
        {"BackUpButton", IconId::Backup, "Back up everything", T::PRIMARY, &grownups::GrownUpsCorner::BackUpEverything},
        {"RestoreButton", IconId::Restore, "Restore a backup", ui::Darker(T::POSITIVE, 0.08f), &grownups::GrownUpsCorner::RestoreBackup},
        {"OpenButton", IconId::StoryFile, "Open a story file", ui::Darker(T::ORANGE, 0.06f), &grownups::GrownUpsCorner::OpenStoryFile},
    };
    const Vec2 size{480, 400};
    for (int i = 0; i < 3; ++i) {
      auto* button = ui::BigButton(root.get(), entries[i].name, entries[i].icon, entries[i].label, entries[i].color, size);
      // The centres are 540 apart, at -540, 0 and 540, which leaves 60 between buttons 480 wide.
      button->element()->anchoredPosition = {(i - 1) * (size.x + 60), 10};
      // The pointer is copied out of the array, because `entries` ends with the builder while the
      // listener stays with the button.
      auto action = entries[i].action;
      button->onClick.AddListener([corner, action] { (corner->*action)(); });
    }

    // Natively a file comes in dropped on the window, or chosen among the newest ones of the
    // export folder: shown when a way in is asked for.
    const float fileHeight = ui::FingerSide(110);
    // From the top: margin, sentence, space, the row of files, margin. A file height of 110 makes
    // the panel 244 high; a taller row makes the panel grow upwards, as its lower edge stays 20
    // above the screen's.
    const Vec2 hintSize{1700, 20 + 80 + 14 + fileHeight + 20};
    Element* hint = root->CreateChild("DropHint");
    ui::Place(hint, {0.5f, 0}, {0, 20 + hintSize.y * 0.5f}, hintSize);
    hint->pivot = {0.5f, 0.5f};
    ui::Decor(hint, T::PANEL, T::CORNER);
    auto* icon = ui::Icon(hint, "Icon", IconId::DropFile, 100);
    ui::Place(icon->element(), {0, 1}, {40 + 50, -20 - 40}, {100, 100});
    icon->element()->pivot = {0.5f, 0.5f};
    auto* text = ui::Label(hint, "Text", "Drop a story file or a backup on this window.", {1480, 80}, T::FONT_BODY,
                           T::TEXT, true);
    ui::Place(text->element(), {0, 1}, {160 + 740, -20 - 40}, {1480, 80});
    text->element()->pivot = {0.5f, 0.5f};
    Element* files = hint->CreateChild("Files");
    // The row is 1640 wide, so three file buttons of 520 with spaces of 30, 1620 together, fit
    // side by side.
    ui::Place(files, {0.5f, 0}, {0, 20 + fileHeight * 0.5f}, {hintSize.x - 60, fileHeight});
    files->pivot = {0.5f, 0.5f};
    auto* row = files->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = ui::FingerGap(30);
    row->mainAlignment = engine::ChildAlign::Center;
    row->childAlignment = engine::ChildAlign::Center;
    hint->SetActive(false);

    // One button for each file the corner lists. The label is empty until a file is known, and its
    // text may shrink and then be cut, since file names can be long.
    const engine::Prefab fileTemplate = engine::Prefab::Of<Element>([fileHeight] {
      auto file = std::make_unique<Element>("File");
      file->sizeDelta = {520, fileHeight};
      auto* button = ui::LabelButton(file.get(), "FileButton", "", ui::Darker(T::ORANGE, 0.06f), {520, fileHeight},
                                     IconId::StoryFile);
      if (auto* label = button->element()->GetComponentInChildren<engine::Text>(true)) {
        label->minFontSize = T::FONT_SMALL;
        label->ellipsize = true;
      }
      return file;
    });

    // The licences, where the trash stands on the libraries: not for children, but always there.
    // The settings beside it: whether the player starts reading the bubbles aloud. Each with its
    // caption beneath, for a grown-up who wonders.
    const float side = ui::FingerSide(T::BUTTON_HEIGHT);
    // The distance between the two buttons' centres. It is at least 200 so that the captions, 20
    // narrower than the step, have room: a side of 120 with a gap of 40 would give only 160.
    const float step = std::max(side + ui::FingerGap(40), 200.0f);
    auto* notices = ui::IconButton(root.get(), "NoticesButton", IconId::Licence, T::PANEL, side);
    ui::Place(notices->element(), {1, 1}, {-110, -110}, {side, side});
    notices->element()->pivot = {0.5f, 0.5f};
    notices->onClick.AddListener([] { grownups::NoticesMenu::Show(); });
    // The switch hands back its "off" mark through this pointer, so the call has to come before
    // Bind, which passes the mark on.
    Element* readAloudOff = nullptr;
    engine::Toggle* readAloud = ReadAloudSwitch(root.get(), "ReadAloudToggle", T::PANEL, side, &readAloudOff);
    ui::Place(readAloud->element(), {1, 1}, {-110 - step, -110}, {side, side});
    readAloud->element()->pivot = {0.5f, 0.5f};
    readAloud->onValueChanged.AddListener([corner](bool on) { corner->SetReadAloud(on); });
    // The positions repeat the centres of the two buttons above; a button that moves has to take
    // its caption along.
    const std::pair<const char*, float> captions[] = {{"Read aloud", -110 - step}, {"Licences", -110}};
    for (const auto& [caption, x] : captions) {
      auto* label = ui::Label(root.get(), std::string(caption) + "Caption", caption, {step - 20, 50}, T::FONT_SMALL * 0.9f,
                              T::TEXT_MUTED, true);
      // The caption is 50 high and its centre is 40 below the button's edge, so 15 units stay free
      // between them.
      ui::Place(label->element(), {1, 1}, {x, -110 - side * 0.5f - 40}, {step - 20, 50});
      label->element()->pivot = {0.5f, 0.5f};
    }

    corner->Bind({.dropHint = hint,
                  .fileRow = files,
                  .fileTemplate = fileTemplate,
                  .readAloud = readAloud,
                  .readAloudOff = readAloudOff});
    return root;
  });
}

engine::Prefab NoticesMenuTemplate() {
  return engine::Prefab::Of<grownups::NoticesMenu>([] {
    auto root = ui::ScreenRoot("NoticesMenu");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* menu = root->AddComponent<grownups::NoticesMenu>();
    ui::BackButton(root.get())->onClick.AddListener([menu] { menu->OnBackPressed(); });
    ui::Header(root.get(), IconId::Licence, "Licences", 760);

    // The page: a white sheet under the header, its column of paragraphs scrolled by a drag.
    constexpr float TOP = 110 + T::HEADER_HEIGHT * 0.5f + 30, SIDE = 120, BOTTOM = 40, INSET = 50;
    // 1920 less both page margins and both insets gives a column of 1580. It is a constant, so it
    // does not follow the width of the page, which stretches with the screen.
    constexpr float COLUMN = 1920 - 2 * SIDE - 2 * INSET;
    Element* page = root->CreateChild("Page");
    page->Stretch(SIDE, BOTTOM, SIDE, TOP);
    ui::Decor(page, T::PANEL, T::CORNER);
    ui::AddShadow(page);
    Element* viewport = page->CreateChild("Viewport");
    // Scrolled text is cut off 14 units inside the sheet's upper and lower edges.
    viewport->Stretch(0, 14, 0, 14);
    viewport->AddComponent<engine::Image>()->color = engine::Color32::Clear();  // a drag anywhere scrolls
    // Clips the column to the viewport; without it, scrolled paragraphs would be drawn over the
    // header.
    viewport->AddComponent<engine::Mask>();
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    Element* column = viewport->CreateChild("Column");
    // Hung from the top with the pivot there as well, so the column grows downwards as paragraphs
    // are added. The height of 100 is only a start, since the layout fits it to the content.
    ui::Place(column, {0.5f, 1}, {0, 0}, {COLUMN, 100});
    column->pivot = {0.5f, 1};
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 18;
    layout->padding = {0, 0, 36, 36};
    layout->fitToContent = true;
    scroll->content = column;
    scroll->viewport = viewport;

    // Makes a template for one kind of text. The settings are captured by value; the name is kept
    // as a bare pointer, so it has to be a string literal or live as long as the prefab.
    auto paragraph = [](const char* name, float size, engine::Color32 color, bool bold) {
      return engine::Prefab::Of<Element>([=] {
        auto e = std::make_unique<Element>(name);
        // The width is fixed to the column, and the height starts at one font size.
        e->sizeDelta = {COLUMN, size};
        auto* text = e->AddComponent<engine::Text>();
        text->fontSize = size;
        text->color = color;
        text->bold = bold;
        text->alignment = engine::TextAlign::UpperLeft;
        return e;
      });
    };
    menu->Bind({.scroll = scroll,
                .column = column,
                .paragraphTemplate = paragraph("Paragraph", T::FONT_SMALL, T::TEXT, false),
                .headingTemplate = paragraph("Heading", T::FONT_BODY, T::PRIMARY, true)});
    return root;
  });
}

engine::Prefab StoryFileMenuTemplate() {
  return engine::Prefab::Of<grownups::StoryFileMenu>([] {
    auto root = ui::ScreenRoot("StoryFileMenu");
    auto* menu = root->AddComponent<grownups::StoryFileMenu>();
    // A full screen, so that the list beneath shows what came in when it is back.
    ui::Backdrop(root.get(), T::BACKDROP);

    // The rows of pictures shrink to leave the box on a short screen; the buttons keep a
    // finger's size.
    const Vec2 canvas = engine::Engine::Instance().CanvasSize();
    const float button = ui::FingerSide(T::BUTTON_HEIGHT);
    const float picture = 200;
    const Vec2 tile{230, picture + 6 + 70};
    const float mark = 120;
    const int fitting = 5;
    // The mark, a space of 30, then five tiles with four gaps of 16: 120 + 30 + 1150 + 64 = 1364.
    const float rowWidth = mark + 30 + fitting * tile.x + (fitting - 1) * 16;
    constexpr float CAPTION = 120;
    // The height that does not shrink: frame, margins, caption and button, 274 plus the button.
    const float fixed = FACE_TOP + FACE_INSET + 20 + 20 + CAPTION + 20 + button + 30;
    const float rowsHeight = 3 * tile.y + 2 * 10;
    // What the canvas leaves after a margin of 40 and the fixed part, as a share of the rows' full
    // 848. On a canvas 1080 high with a button of 120 that is 646 / 848, about 0.76, and the box
    // becomes 1040 high. The upper limit keeps the rows from growing on a tall screen, the lower
    // one keeps the pictures from getting smaller than 0.4.
    const float scale = std::clamp((canvas.y - 40 - fixed) / rowsHeight, 0.4f, 1.0f);
    const Vec2 size{rowWidth + 80, fixed + rowsHeight * scale};
    Element* face = nullptr;
    Element* box = Box(root.get(), size, T::SKY, &face);

    // While it runs: the file's picture, the bar filling, Cancel.
    Element* working = face->CreateChild("Working");
    working->Stretch();
    auto* icon = ui::Icon(working, "Icon", IconId::StoryFile, 200);
    ui::Place(icon->element(), {0.5f, 1}, {0, -40}, {200, 200});
    Element* bar = working->CreateChild("Bar");
    ui::Place(bar, {0.5f, 0.5f}, {0, -20}, {1100, 90});
    bar->pivot = {0.5f, 0.5f};
    ui::Decor(bar, T::COUNTER_TRACK, 45);
    Element* fill = bar->CreateChild("Fill");
    // Without width at first and held at the bar's left end, so progress extends it to the right
    // at full height.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->pivot = {0, 0.5f};
    fill->sizeDelta = {0, 0};
    ui::Decor(fill, T::POSITIVE, 45);
    auto* cancel = ui::LabelButton(working, "CancelButton", "Cancel", T::NEUTRAL, {440, button}, IconId::Cross);
    ui::Place(cancel->element(), {0.5f, 0}, {0, 30 + button * 0.5f}, {440, button});
    cancel->element()->pivot = {0.5f, 0.5f};
    // Cancel has a call of its own, while OK on the Done page goes through OnBackPressed.
    cancel->onClick.AddListener([menu] { menu->Cancel(); });

    // Once it ended: a row each for what came in, came in as a copy, was skipped; the sentence.
    Element* done = face->CreateChild("Done");
    done->Stretch();
    const std::pair<const char*, IconId> ROWS[] = {
        {"CameIn", IconId::Plus}, {"Copied", IconId::Copy}, {"Skipped", IconId::No}};
    auto* list = done->CreateChild("Rows");
    ui::Place(list, {0.5f, 1}, {0, -20}, {rowWidth, rowsHeight});
    // The list keeps its full size for the layout and is scaled as a whole towards its upper edge,
    // so it takes just the rowsHeight * scale that the box's height allows for it.
    list->localScale = {scale, scale, 1};
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    // Filled in the order of ROWS: came in, copied, skipped. The menu gets the rows without names,
    // so this order is what tells them apart.
    std::vector<Element*> rows;
    for (const auto& [name, icon] : ROWS) {
      Element* row = list->CreateChild(name);
      row->sizeDelta = {rowWidth, tile.y};
      Element* markBox = row->CreateChild("Mark");
      // Centred on the picture, 100 below the row's top, and not on the whole tile, which also
      // holds the name.
      ui::Place(markBox, {0, 1}, {mark * 0.5f, -picture * 0.5f}, {mark, mark});
      markBox->pivot = {0.5f, 0.5f};
      ui::Icon(markBox, "Icon", icon, mark);
      Element* pictures = row->CreateChild("Pictures");
      // The strip starts 150 from the left and is 1214 wide, exactly five tiles of 230 and four
      // gaps of 16.
      ui::Place(pictures, {0, 1}, {mark + 30, 0}, {rowWidth - mark - 30, tile.y});
      pictures->pivot = {0, 1};
      auto* line = pictures->AddComponent<engine::HorizontalLayoutGroup>();
      line->spacing = 16;
      // A row stays hidden until the menu turns it on.
      row->SetActive(false);
      rows.push_back(row);
    }
    auto* caption = ui::Label(done, "Caption", "", {rowWidth, CAPTION}, T::FONT_BODY, T::TEXT, true);
    // The caption's lower edge is 20 above the OK button: with a button of 120 its centre is at
    // 230.
    ui::Place(caption->element(), {0.5f, 0}, {0, 30 + button + 20 + CAPTION * 0.5f}, {rowWidth, CAPTION});
    caption->element()->pivot = {0.5f, 0.5f};
    caption->minFontSize = T::FONT_SMALL;
    auto* ok = ui::LabelButton(done, "OkButton", "OK", T::POSITIVE, {440, button}, IconId::Check);
    ui::Place(ok->element(), {0.5f, 0}, {0, 30 + button * 0.5f}, {440, button});
    ok->element()->pivot = {0.5f, 0.5f};
    ok->onClick.AddListener([menu] { menu->OnBackPressed(); });
    done->SetActive(false);

    // `fitting` goes along because the rows' width was worked out for that many pictures. The file
    // picture is the shared icon, so its pixels must not be changed without a copy.
    menu->Bind({.box = box,
                .working = working,
                .barFill = fill,
                .cancelButton = cancel,
                .done = done,
                .rows = rows,
                .pictureTemplate = ResultPictureTemplate(tile, picture),
                .fitting = fitting,
                .caption = caption,
                .filePicture = Icon(IconId::StoryFile)});
    return root;
  });
}

}  // namespace content
