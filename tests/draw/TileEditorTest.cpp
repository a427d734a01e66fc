// The tile editor through its controls: adding frames up to the limit, deleting with and
// without confirming, relabelled cards and their bindings, what reaches storage; the cases
// without a document; and how it looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/EditorFixture.h"
#include "draw/PixelEditor.h"
#include "draw/TileEditor.h"
#include "shell/ConfirmMenu.h"
#include "shell/FileIcon.h"
#include "support/DialogPicturesSeen.h"
#include "support/LookTest.h"

namespace {

using engine::Color32;
using engine::LogLevel;

class TileEditorTest : public testing_draw::EditorTest {
 protected:
  static draw::TileEditor* Editor() { return draw::TileEditor::Instance; }
  void Open(const data::BackgroundPtr& bg, const data::TilePtr& tile) { OpenTileEditor(bg->guid, tile->guid); }
  std::vector<std::string> Labels() {
    std::vector<std::string> names;
    for (shell::FileIcon* card : Editor()->Cards()) names.push_back(card->Name());
    return names;
  }
  std::vector<bool> DeleteShown() {
    std::vector<bool> shown;
    for (shell::FileIcon* card : Editor()->Cards()) shown.push_back(card->DeleteButton()->element()->activeSelf());
    return shown;
  }
  bool AddShown() { return Editor()->AddFrameCard()->activeSelf(); }
  // Taps a card's pencil and returns the frame the pixel editor opened (-1: none), then goes
  // back to the tile editor.
  int EditOpens(int card) {
    Tap(Editor()->Cards()[size_t(card)]->EditButton()->element());
    draw::PixelEditor* pixels = draw::PixelEditor::Instance;
    if (!pixels || pixels->OpenTile() != Editor()->TileData()) return -1;
    const int frame = pixels->CurrentFrame();
    BackKey();
    Step();
    return frame;
  }
  void TapDelete(int card) { Tap(Editor()->Cards()[size_t(card)]->DeleteButton()->element()); }
  void Paint(const std::string& frame, Color32 c) {
    engine::TexturePtr image = Store()->GetTexture(frame);
    image->Fill(c);
    image->Apply();
  }
};

constexpr Color32 RED{220, 40, 40, 255};
constexpr Color32 BLUE{40, 60, 220, 255};

TEST_F(TileEditorTest, AddToThreeDeleteTheMiddleCancelDownToOne) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr tile = AddTile(*bg);
  const data::Guid bgId = bg->guid, tileId = tile->guid;
  Paint(tile->frames[0], RED);
  Open(bg, tile);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1"}));
  EXPECT_EQ(DeleteShown(), (std::vector<bool>{false}));  // the only frame cannot go
  EXPECT_TRUE(AddShown());

  Tap("AddFrameCard");
  Paint(tile->frames[1], BLUE);
  Tap("AddFrameCard");  // copies the last frame: blue
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1", "Frame 2", "Frame 3"}));
  EXPECT_EQ(DeleteShown(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(AddShown());
  EXPECT_EQ(Store()->GetTexture(tile->frames[2])->GetPixel(6, 6), BLUE);
  const std::vector<std::string> frames = tile->frames;
  for (const std::string& f : frames) EXPECT_TRUE(FrameFileExists(f));
  // At the limit the operation itself refuses.
  Editor()->AddNewFrame();
  Editor()->DuplicateFrame(0);
  EXPECT_EQ(tile->frames.size(), 3u);

  // Cancelled: nothing changes.
  TapDelete(1);
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  const auto seen = testing_support::DialogPicturesShown();  // the frame that would go
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "Frame 2");
  EXPECT_EQ(seen[0].picture, data::DataManager::Instance->GetTexture(frames[1]));
  Tap("CancelButton");
  Step();
  EXPECT_EQ(tile->frames, frames);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1", "Frame 2", "Frame 3"}));

  // Confirmed: the middle card says so while it goes, the others are relabelled and rebound.
  RecordChanges();
  TapDelete(1);
  Tap("ConfirmButton");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1", "deleted", "Frame 2"}));
  EXPECT_TRUE(Find("Blocker")->activeInHierarchy());
  StepSeconds(1.5);
  EXPECT_FALSE(Find("Blocker")->activeInHierarchy());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1", "Frame 2"}));
  EXPECT_EQ(DeleteShown(), (std::vector<bool>{true, true}));
  EXPECT_TRUE(AddShown());
  EXPECT_FALSE(FrameFileExists(frames[1]));
  EXPECT_EQ(std::count(ChangedFiles().begin(), ChangedFiles().end(), frames[1] + ".txt"), 1);
  EXPECT_EQ(EditOpens(0), 0);
  EXPECT_EQ(EditOpens(1), 1);
  EXPECT_TRUE(FrameFileExists(frames[0]) && FrameFileExists(frames[2]));

  // Down to one: the last card's trash, and the remaining card keeps none.
  TapDelete(1);
  Tap("ConfirmButton");
  StepSeconds(1.5);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1"}));
  EXPECT_EQ(DeleteShown(), (std::vector<bool>{false}));
  EXPECT_FALSE(FrameFileExists(frames[2]));
  // The operation refuses the only frame too.
  Editor()->DeleteFrame(Editor()->Cards()[0], 0);
  EXPECT_EQ(tile->frames.size(), 1u);

  BackKey();
  BackKey();
  Step();
  data::DataManager* store = ReloadStore();
  ASSERT_TRUE(store->tileTable.count(tileId));
  EXPECT_EQ(store->tileTable.at(tileId)->frames, std::vector<std::string>{frames[0]});
  EXPECT_EQ(store->GetTexture(frames[0])->GetPixel(6, 6), RED);
  EXPECT_EQ(store->GetBackground(bgId)->tileset.back(), tileId);
}

TEST_F(TileEditorTest, DeletingTheFirstFrameRebindsTheOthersToTheirNewPlaces) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr tile = AddTile(*bg);
  Open(bg, tile);
  Tap("AddFrameCard");
  Tap("AddFrameCard");
  const std::vector<std::string> frames = tile->frames;
  TapDelete(0);
  Tap("ConfirmButton");
  // The blocker swallows a second deletion while the card goes.
  Tap(Editor()->Cards()[1]->DeleteButton()->element());
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
  StepSeconds(1.5);
  EXPECT_EQ(tile->frames, (std::vector<std::string>{frames[1], frames[2]}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1", "Frame 2"}));
  EXPECT_EQ(EditOpens(0), 0);
  EXPECT_EQ(EditOpens(1), 1);
  // Each card's trash now asks for its new frame.
  TapDelete(1);
  Tap("ConfirmButton");
  StepSeconds(1.5);
  EXPECT_EQ(tile->frames, std::vector<std::string>{frames[1]});
}

// Painted in the pixel editor from its card: back on the tile editor the card and the preview
// show it, back on the background editor its swatch and every cell that uses it, and the
// frame file holds it.
TEST_F(TileEditorTest, APaintedFrameShowsEverywhereItIsShown) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr tile = AddTile(*bg);
  const std::string frame = tile->frames[0];
  OpenBackground(bg->guid);
  Choose(tile->guid);
  const engine::Rect grid = Find("Content")->WorldRect();
  Tap(grid.x + 0.5f * grid.width / 13, grid.y + 0.5f * grid.height / 13);  // cell (0, 0)
  ASSERT_EQ(BgEditor()->TileMap()->GetTile(0, 0), tile->guid);
  Tap("EditTileButton");
  Step();
  Tap(Editor()->Cards()[0]->EditButton()->element());
  ASSERT_NE(draw::PixelEditor::Instance, nullptr);
  const engine::Rect picture = Find("Content")->WorldRect();
  Tap(picture.x + 6.5f * picture.width / 13, picture.y + 6.5f * picture.height / 13);  // pixel (6, 6)
  const Color32 painted = draw::PixelEditor::Instance->DrawingTexture()->GetPixel(6, 6);
  ASSERT_NE(painted, Color32::Clear());

  BackKey();
  Step();
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->Cards()[0]->Picture()->GetPixel(6, 6), painted);
  auto* preview = FindComponent<draw::AnimatedTile>("Preview");
  EXPECT_EQ(preview->targetImage->texture->GetPixel(6, 6), painted);

  BackKey();
  Step();
  ASSERT_EQ(TopScreen(), BgEditor());
  auto* swatch = BgEditor()->Palette()->Swatch(tile->guid)->GetComponent<draw::AnimatedTile>();
  EXPECT_EQ(swatch->targetImage->texture->GetPixel(6, 6), painted);
  EXPECT_EQ(BgEditor()->TileMap()->canvasTexture->GetPixel(6, 6), painted);  // cell (0, 0)

  BackKey();
  Step();
  EXPECT_EQ(ReloadStore()->GetTexture(frame)->GetPixel(6, 6), painted);
}

TEST_F(TileEditorTest, AFramelessTileGetsABlankFrame) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr tile = AddTile(*bg);
  tile->frames.clear();  // a damaged file
  Open(bg, tile);
  EXPECT_TRUE(Logged(LogLevel::Error, "has no frames"));
  EXPECT_TRUE(Labels().empty());
  Tap("AddFrameCard");
  ASSERT_EQ(tile->frames.size(), 1u);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1"}));
  EXPECT_EQ(Store()->GetTexture(tile->frames[0])->GetPixel(0, 0), Color32::Clear());
  EXPECT_TRUE(FrameFileExists(tile->frames[0]));
}

// A missing tile or background and a built-in tile are no document: no cards, no add-frame
// card, the error logged, back only closes, nothing written.
TEST_F(TileEditorTest, NoDocument) {
  data::BackgroundPtr builtIn = Store()->PremadeBackgrounds[0];
  data::TilePtr builtInTile = Store()->tileTable.at(builtIn->tileset[0]);
  data::BackgroundPtr user = UserBackground();
  data::TilePtr userTile = Store()->tileTable.at(user->tileset[0]);
  const struct {
    const char* what;
    data::BackgroundPtr bg;
    data::TilePtr tile;
    const char* error;
  } cases[] = {{"no tile", user, nullptr, "Tile cannot be null"},
               {"no background", nullptr, userTile, "Background cannot be null"},
               {"built-in tile", builtIn, builtInTile, "cannot be edited"},
               {"user tile named by a built-in background", builtIn, userTile, "cannot be edited"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log().Clear();
    RecordChanges();
    draw::TileEditor::Show(c.bg, c.tile);  // no control leads here
    Step();
    EXPECT_TRUE(Logged(LogLevel::Error, c.error));
    EXPECT_TRUE(Editor()->Cards().empty());
    EXPECT_FALSE(AddShown());
    Editor()->AddNewFrame();
    Editor()->DuplicateFrame(0);
    BackKey();
    Step();
    EXPECT_EQ(draw::TileEditor::Instance, nullptr);
    EXPECT_TRUE(ChangedFiles().empty());
  }
}

TEST_F(TileEditorTest, ShownAgainWhileOpenShowsTheNewTileOnly) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr first = AddTile(*bg);
  data::TilePtr second = AddTile(*bg);
  Open(bg, first);
  Tap("AddFrameCard");
  draw::TileEditor::Show(bg, second);  // again, while open
  Step();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Frame 1"}));
  EXPECT_EQ(Editor()->TileData(), second);
}

// The editor and its delete question at every look shape, for looking at, each screen's layout
// checked.
class TileEditorLook : public testing_support::LookTest<TileEditorTest> {};

TEST_P(TileEditorLook, TwoFramesAndTheAddCard) {
  data::BackgroundPtr bg = UserBackground();
  data::TilePtr water;  // the built-in tile with the most frames, copied
  for (const data::Guid& id : bg->tileset)
    if (!water || Store()->tileTable.at(id)->frames.size() > water->frames.size()) water = Store()->tileTable.at(id);
  ASSERT_NE(water, nullptr);
  while (water->frames.size() > 2) Store()->DeleteTileFrame(*water, int(water->frames.size()) - 1);
  Open(bg, water);
  ASSERT_EQ(TopScreen(), Editor());
  StepSeconds(0.7);
  for (const char* name : {"BackButton", "Header", "PreviewPanel", "AddFrameCard"}) ExpectInsideCanvas(name);
  Look("tile_editor");
  TapDelete(1);
  StepSeconds(0.5);
  Look("tile_editor_confirm");
}

INSTANTIATE_TEST_SUITE_P(Windows, TileEditorLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
