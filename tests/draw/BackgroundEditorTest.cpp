// The background editor through its controls: the palette as it opens, painting written when a
// stroke ends, tiles added and deleted (undo brings a deleted tile back while the editor is open),
// the sky through its dialog, the name, the going-away event, and the cases without a
// document. After each case a fresh store reads what was written.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Theme.h"
#include "data/FileFormat.h"
#include "draw/BackgroundEditor.h"
#include "draw/EditorFixture.h"
#include "draw/PixelEditor.h"
#include "draw/TileEditor.h"
#include "engine/TextInput.h"
#include "engine/Text.h"
#include "shell/ColorSelectMenu.h"
#include "shell/MessageMenu.h"
#include "support/DialogPicturesSeen.h"

namespace {

using data::Guid;
using engine::Color32;
using engine::LogLevel;
using engine::Vec2;

class BackgroundEditorTest : public testing_draw::EditorTest {
 protected:
  static draw::BackgroundEditor* Editor() { return BgEditor(); }

  // A user background with no tiles (as "new" in the library makes one), saved.
  data::BackgroundPtr NewBackground() {
    data::BackgroundPtr bg = Store()->CreateNewCustomBackground();
    Store()->SaveBackground(*bg);
    return bg;
  }
  void Open(const Guid& id) { OpenBackground(id); }
  // The swatches in palette order, by tile (the eraser as the empty GUID).
  std::vector<Guid> Swatches() {
    std::vector<Guid> ids;
    for (auto& child : Editor()->Palette()->Grid()->children()) {
      if (child->IsDestroying()) continue;
      if (child->name == "Eraser") {
        ids.push_back(Guid::Empty());
        continue;
      }
      for (auto& [id, tile] : Store()->tileTable)
        if (Editor()->Palette()->Swatch(id) == child.get()) ids.push_back(id);
    }
    return ids;
  }
  Vec2 CellCentre(int x, int y) {
    const engine::Rect r = Find("Content")->WorldRect();
    return {r.x + (x + 0.5f) * r.width / 13, r.y + (y + 0.5f) * r.height / 13};
  }
  // One press-hold-release stroke over the cells.
  void Stroke(const std::vector<std::pair<int, int>>& cells) {
    Vec2 p = CellCentre(cells[0].first, cells[0].second);
    app().Press(p.x, p.y);
    Step();
    for (auto [x, y] : cells) {
      p = CellCentre(x, y);
      app().MoveTo(p.x, p.y);
      Step();
    }
    app().Release();
    Step();
  }
  Guid Cell(int x, int y) { return Editor()->TileMap()->GetTile(x, y); }
  bool Interactable(const std::string& name) { return FindComponent<engine::Button>(name)->IsInteractable(); }
  // What the store on disk holds for the background.
  data::BackgroundPtr Stored(const Guid& id) {
    data::DataManager* store = ReloadStore();
    return store->GetBackground(id);
  }
  void GoAway() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    app().engine().HandleEvent(quit);
  }
};

TEST_F(BackgroundEditorTest, OpensWithTheNewestTileFirstAndTheLastSelected) {
  data::BackgroundPtr bg = NewBackground();
  const Guid a = AddTile(*bg)->guid, b = AddTile(*bg)->guid, c = AddTile(*bg)->guid;
  bg->drawnTiles.resize(100);  // a short grid from a damaged file
  Store()->SaveBackground(*bg);
  Open(bg->guid);
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), c, b, a}));
  EXPECT_EQ(Editor()->Palette()->SelectedTile(), c);
  EXPECT_EQ(Editor()->GetBrushColor(), c);
  EXPECT_TRUE(Interactable("EditTileButton"));
  Stroke({{0, 0}});
  EXPECT_EQ(Cell(0, 0), c);
  BackKey();
  Step();
  data::BackgroundPtr stored = Stored(bg->guid);
  ASSERT_EQ(stored->drawnTiles.size(), 169u);
  EXPECT_EQ(stored->drawnTiles[0], c);
}

TEST_F(BackgroundEditorTest, AnEmptyTileSetLeavesTheEraserAndNoTileButtons) {
  data::BackgroundPtr bg = NewBackground();
  Open(bg->guid);
  EXPECT_EQ(Swatches(), std::vector<Guid>{Guid::Empty()});
  EXPECT_TRUE(Editor()->GetBrushColor().IsEmpty());
  EXPECT_FALSE(Interactable("EditTileButton"));
  EXPECT_FALSE(Interactable("DeleteTileButton"));
  // The first tile goes straight to the painter; back from there it is in hand here, its
  // swatch showing what was painted.
  Tap("AddTileButton");
  Step();
  ASSERT_EQ(bg->tileset.size(), 1u);
  draw::PixelEditor* painter = draw::PixelEditor::Instance;
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(TopScreen(), painter);
  EXPECT_EQ(painter->OpenTile()->guid, bg->tileset[0]);
  const engine::Rect picture = Find("Picture")->WorldRect();
  app().Tap(picture.x + picture.width * 0.5f, picture.y + picture.height * 0.5f);  // the middle pixel
  const Color32 painted = painter->DrawingTexture()->GetPixel(6, 6);
  EXPECT_NE(painted.a, 0);
  Tap("BackButton");
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_EQ(Editor()->GetBrushColor(), bg->tileset[0]);
  EXPECT_EQ(Store()->GetTexture(Store()->tileTable.at(bg->tileset[0])->frames[0])->GetPixel(6, 6), painted);
  // A second tile is only added: the newer swatch comes first after the eraser and is chosen.
  Tap("AddTileButton");
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  ASSERT_EQ(bg->tileset.size(), 2u);
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), bg->tileset[1], bg->tileset[0]}));
  EXPECT_EQ(Editor()->GetBrushColor(), bg->tileset[1]);
  EXPECT_TRUE(Interactable("EditTileButton"));
  const std::vector<Guid> tiles = bg->tileset;
  BackKey();
  Step();
  data::DataManager* store = ReloadStore();
  EXPECT_EQ(store->GetBackground(bg->guid)->tileset, tiles);
  for (const Guid& t : tiles) EXPECT_EQ(store->tileTable.at(t)->frames.size(), 1u);
  EXPECT_EQ(store->GetTexture(store->tileTable.at(tiles[0])->frames[0])->GetPixel(6, 6), painted);
}

// Each step a child counts as done is written: a stroke when it ends, a fill, clear, undo.
TEST_F(BackgroundEditorTest, EachFinishedEditIsWritten) {
  data::BackgroundPtr bg = NewBackground();
  const Guid grass = AddTile(*bg)->guid;
  Open(bg->guid);
  RecordChanges();
  const std::string file = bg->guid.ToString() + ".json";
  Vec2 p = CellCentre(3, 3);
  app().Press(p.x, p.y);
  Step(3);
  p = CellCentre(4, 3);
  app().MoveTo(p.x, p.y);
  Step(3);
  EXPECT_TRUE(ChangedFiles().empty());  // nothing while the finger is down
  app().Release();
  Step(2);
  EXPECT_EQ(ChangedFiles(), std::vector<std::string>{file});
  EXPECT_EQ(bg->drawnTiles[3 + 3 * 13], grass);
  EXPECT_EQ(bg->drawnTiles[4 + 3 * 13], grass);

  Tap("ClearButton");
  Step();
  EXPECT_EQ(ChangedFiles().size(), 2u);
  EXPECT_TRUE(bg->drawnTiles[3 + 3 * 13].IsEmpty());
  Tap("UndoButton");
  Step();
  EXPECT_EQ(ChangedFiles().size(), 3u);
  EXPECT_EQ(bg->drawnTiles[3 + 3 * 13], grass);

  Tap("FillButton");
  Stroke({{0, 0}});  // the empty area around the grass
  EXPECT_EQ(ChangedFiles().size(), 4u);
  EXPECT_EQ(bg->drawnTiles[12 + 12 * 13], grass);
  // The pan tool changes nothing, so it writes nothing.
  Tap("PanButton");
  app().Drag(CellCentre(5, 5), CellCentre(7, 7));
  Step();
  EXPECT_EQ(ChangedFiles().size(), 4u);

  GoAway();
  const std::vector<Guid> shown = Editor()->TileMap()->GetTiles();
  EXPECT_NE(Editor(), nullptr);  // saved, still open
  BackKey();
  Step();
  EXPECT_EQ(Stored(bg->guid)->drawnTiles, shown);
}

// A deleted tile comes back with undo, in its place, while the editor is open; leaving with it
// deleted, it is gone for good.
TEST_F(BackgroundEditorTest, DeletingBOfCBAIsUndoneWhileOpenAndGoneForGoodAfter) {
  data::BackgroundPtr bg = NewBackground();
  const data::TilePtr tileB = [&] {
    AddTile(*bg);
    return AddTile(*bg);
  }();
  AddTile(*bg);
  const Guid a = bg->tileset[0], b = bg->tileset[1], c = bg->tileset[2];
  const std::string bFrame = tileB->frames[0];
  const std::string bFile = engine::Files::Join(Store()->backgroundTileFolderPath, b.ToString() + ".json");
  Open(bg->guid);
  Choose(b);
  Stroke({{1, 1}, {2, 2}});
  Choose(c);
  Stroke({{1, 1}});

  Choose(b);
  Tap("DeleteTileButton");
  // The question shows the tile that goes, as its palette button shows it.
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].picture, Store()->GetTexture(bFrame));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"DeleteMark"}));
  RecordChanges();
  Tap("ConfirmButton");
  Step();
  // The background without B is written before B's files go.
  const auto at = [&](const std::string& name) {
    return std::find(ChangedFiles().begin(), ChangedFiles().end(), name) - ChangedFiles().begin();
  };
  EXPECT_LT(at(bg->guid.ToString() + ".json"), at(b.ToString() + ".json"));
  EXPECT_LT(at(b.ToString() + ".json"), ptrdiff_t(ChangedFiles().size()));
  EXPECT_EQ(Editor()->Palette()->SelectedTile(), a);  // the next swatch
  EXPECT_EQ(Editor()->GetBrushColor(), a);
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), c, a}));
  EXPECT_TRUE(Cell(2, 2).IsEmpty());
  EXPECT_EQ(Cell(1, 1), c);
  EXPECT_FALSE(engine::Files::Exists(bFile));

  // Undo: B is back in the set, its swatch and cells in their places, its files written before
  // the background that names it.
  RecordChanges();
  Tap("UndoButton");
  Step();
  EXPECT_LT(at(b.ToString() + ".json"), at(bg->guid.ToString() + ".json"));
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), c, b, a}));
  EXPECT_EQ(bg->tileset, (std::vector<Guid>{a, b, c}));
  EXPECT_EQ(Cell(2, 2), b);
  EXPECT_EQ(Cell(1, 1), c);
  EXPECT_TRUE(engine::Files::Exists(bFile));
  EXPECT_TRUE(FrameFileExists(bFrame));
  const std::string bgFile = engine::Files::Join(Store()->backgroundFolderPath, bg->guid.ToString() + ".json");
  EXPECT_EQ(data::FileFormat::ReadBackground(*engine::Files::ReadText(bgFile))->tileset, (std::vector<Guid>{a, b, c}));

  Choose(b);
  Tap("DeleteTileButton");
  Tap("ConfirmButton");
  Step();
  Tap("UndoButton");
  Step();
  Tap("RedoButton");  // deleted again
  Step();
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), c, a}));
  BackKey();
  Step();

  data::DataManager* store = ReloadStore();
  data::BackgroundPtr stored = store->GetBackground(bg->guid);
  EXPECT_EQ(stored->tileset, (std::vector<Guid>{a, c}));
  EXPECT_EQ(std::count(stored->drawnTiles.begin(), stored->drawnTiles.end(), b), 0);
  EXPECT_FALSE(store->tileTable.count(b));
  EXPECT_FALSE(FrameFileExists(bFrame));
  EXPECT_FALSE(engine::Files::Exists(bFile));
}

TEST_F(BackgroundEditorTest, DeletingTheLastSwatchSelectsTheOneBeforeAndTheOnlyOneTheEraser) {
  data::BackgroundPtr bg = NewBackground();
  const Guid a = AddTile(*bg)->guid, b = AddTile(*bg)->guid;
  Open(bg->guid);
  Choose(a);  // the last swatch (oldest)
  Tap("DeleteTileButton");
  Tap("ConfirmButton");
  Step();
  EXPECT_EQ(Editor()->GetBrushColor(), b);
  Tap("DeleteTileButton");
  Tap("ConfirmButton");
  Step();
  EXPECT_TRUE(Editor()->GetBrushColor().IsEmpty());
  EXPECT_FALSE(Interactable("DeleteTileButton"));
  // Cancelled: the tile stays. With no tile left, a new one is the first again and goes to
  // the painter.
  Tap("AddTileButton");
  Step();
  EXPECT_EQ(TopScreen(), draw::PixelEditor::Instance);
  BackKey();
  Step();
  Tap("DeleteTileButton");
  Tap("CancelButton");
  Step();
  EXPECT_EQ(bg->tileset.size(), 1u);
}

TEST_F(BackgroundEditorTest, TheSkyChosenIsWrittenOnBackAndBeforeTheTileEditor) {
  for (bool throughTileEditor : {false, true}) {
    SCOPED_TRACE(throughTileEditor ? "edit tile" : "back");
    data::BackgroundPtr bg = NewBackground();
    AddTile(*bg);
    const Guid id = bg->guid;
    Open(id);
    const Guid brush = Editor()->GetBrushColor();
    Tap("SkyButton");
    shell::ColorPalette* palette = shell::ColorSelectMenu::Instance->Palette();
    // The dialog marks the current sky (white, the last swatch) without choosing it.
    EXPECT_EQ(palette->SelectIndex(), int(std::size(content::Theme::SKY_PALETTE)) - 1);
    EXPECT_EQ(Editor()->SkyColor(), Color32::White());
    Tap("Swatch7");
    EXPECT_EQ(Editor()->SkyColor(), content::Theme::SKY_PALETTE[7]);
    EXPECT_EQ(FindComponent<engine::Button>("DoneButton") != nullptr, true);
    Tap("DoneButton");
    Step();
    EXPECT_EQ(FindComponent<engine::Button>("SkyButton")->BaseColor(), content::Theme::SKY_PALETTE[7]);
    EXPECT_EQ(Editor()->GetBrushColor(), brush);
    if (throughTileEditor) {
      Tap("EditTileButton");
      Step();
      ASSERT_NE(draw::TileEditor::Instance, nullptr);
      EXPECT_EQ(data::DataManager::Instance->GetBackground(id)->skyColor, content::Theme::SKY_PALETTE[7]);
      BackKey();
      Step();
    }
    BackKey();
    Step();
    EXPECT_EQ(Stored(id)->skyColor, content::Theme::SKY_PALETTE[7]);
  }
}

TEST_F(BackgroundEditorTest, EachSkyChosenIsWrittenAtOnceAndTheSameOneAgainIsNot) {
  data::BackgroundPtr bg = NewBackground();
  Open(bg->guid);
  RecordChanges();
  Tap("SkyButton");
  Tap("Swatch7");
  EXPECT_EQ(ChangedFiles().size(), 1u);
  EXPECT_EQ(bg->skyColor, content::Theme::SKY_PALETTE[7]);
  Tap("Swatch7");
  EXPECT_EQ(ChangedFiles().size(), 1u);
  Tap("Swatch2");
  EXPECT_EQ(ChangedFiles().size(), 2u);
  EXPECT_EQ(bg->skyColor, content::Theme::SKY_PALETTE[2]);
}

TEST_F(BackgroundEditorTest, TheNameTypedIsWrittenAndAStoredNameShowsWhole) {
  data::BackgroundPtr bg = NewBackground();
  bg->name = "A name that is longer than thirty letters";
  Store()->SaveBackground(*bg);
  const Guid id = bg->guid;
  Open(id);
  auto* field = FindComponent<engine::TextInput>("NameField");
  EXPECT_EQ(field->text(), bg->name);  // whole: the limit stops typing only

  // Typed, then the back key: the field takes it, the name is written, the screen stays.
  Tap("NameField");
  for (int i = 0; i < 60; ++i) app().engine().input().Backspace(), Step();
  app().engine().input().TypeText("Castle in the clouds with a dragon");
  Step();
  EXPECT_EQ(field->text(), "Castle in the clouds with a dr");  // 30 letters
  BackKey();
  EXPECT_NE(Editor(), nullptr);
  EXPECT_EQ(data::DataManager::Instance->GetBackground(id)->name, "Castle in the clouds with a dr");

  // Typed, then the back button: written on the way out.
  Tap("NameField");
  for (int i = 0; i < 3; ++i) app().engine().input().Backspace(), Step();
  Tap("BackButton");
  Step();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Stored(id)->name, "Castle in the clouds with a");
}

TEST_F(BackgroundEditorTest, TheNameBeingTypedIsWrittenWhenTheAppGoesAway) {
  data::BackgroundPtr bg = NewBackground();
  const Guid id = bg->guid;
  Open(id);
  Tap("NameField");
  app().engine().input().TypeText("!");
  Step();
  GoAway();
  EXPECT_NE(Editor(), nullptr);
  EXPECT_EQ(Stored(id)->name, "New Background!");
}

TEST_F(BackgroundEditorTest, AnEmptiedNameKeepsTheOldOne) {
  data::BackgroundPtr bg = NewBackground();
  Open(bg->guid);
  auto* field = FindComponent<engine::TextInput>("NameField");
  Tap("NameField");
  for (int i = 0; i < 20; ++i) app().engine().input().Backspace(), Step();
  app().engine().input().Return();
  Step();
  EXPECT_EQ(bg->name, "New Background");
  EXPECT_EQ(field->text(), "New Background");

  // Rubbed out in one burst of keys and a space, then left with the back button: the old name
  // stays on disk.
  Tap("NameField");
  for (int i = 0; i < 20; ++i) app().engine().input().Backspace();
  app().engine().input().TypeText(" ");
  Step();
  EXPECT_EQ(field->text(), " ");
  Tap("BackButton");
  Step();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Stored(bg->guid)->name, "New Background");
}

TEST_F(BackgroundEditorTest, ShownAgainWhileOpenWritesTheFirstAndStartsAfresh) {
  data::BackgroundPtr first = NewBackground();
  data::BackgroundPtr second = NewBackground();
  const Guid a = AddTile(*first)->guid, b = AddTile(*second)->guid;
  Open(first->guid);
  Stroke({{2, 2}});
  Tap("SkyButton");
  Tap("Swatch3");
  Tap("DoneButton");
  draw::BackgroundEditor::Show(second->guid);  // no control leads here
  Step();
  EXPECT_EQ(first->drawnTiles[2 + 2 * 13], a);
  EXPECT_EQ(first->skyColor, content::Theme::SKY_PALETTE[3]);
  EXPECT_EQ(Swatches(), (std::vector<Guid>{Guid::Empty(), b}));
  EXPECT_EQ(Editor()->GetHistory().UndoCount(), 0);
  EXPECT_EQ(Editor()->SkyColor(), Color32::White());
}

TEST_F(BackgroundEditorTest, AFailedWriteIsShownOncePerChange) {
  data::BackgroundPtr bg = NewBackground();
  AddTile(*bg);
  Open(bg->guid);
  // A folder where the background's file must go: no write can succeed.
  const std::string file = engine::Files::Join(Store()->backgroundFolderPath, bg->guid.ToString() + ".json");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  Stroke({{5, 5}});
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(Find("Message")->GetComponent<engine::Text>()->text, "Your picture could not be saved. Please try again.");
  Tap("ConfirmButton");
  Step(5);
  EXPECT_EQ(shell::MessageMenu::Instance, nullptr);  // not asked again for the same picture
  EXPECT_EQ(TopScreen(), Editor());
  BackKey();
  Step();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_NE(shell::MessageMenu::Instance, nullptr);  // leaving tried once more
}

// An id naming no background and a built-in background are no document.
TEST_F(BackgroundEditorTest, NoDocument) {
  const struct {
    const char* what;
    Guid id;
    const char* error;
  } cases[] = {{"missing", Guid::NewGuid(), "No background to edit"},
               {"built-in", Store()->PremadeBackgrounds[0]->guid, "cannot be edited"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log().Clear();
    RecordChanges();
    Open(c.id);
    EXPECT_TRUE(Logged(LogLevel::Error, c.error));
    EXPECT_FALSE(Find("AddTileButton")->activeSelf());
    EXPECT_FALSE(Interactable("EditTileButton"));
    EXPECT_FALSE(Interactable("SkyButton"));
    Stroke({{1, 1}, {2, 2}});
    Editor()->Clear();
    Editor()->AddNewTile();
    Editor()->ToggleSkyColorSelect();
    EXPECT_EQ(shell::ColorSelectMenu::Instance, nullptr);
    EXPECT_TRUE(Cell(1, 1).IsEmpty());
    EXPECT_EQ(Editor()->GetHistory().UndoCount(), 0);
    GoAway();
    BackKey();
    Step();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(ChangedFiles().empty());
  }
}

}  // namespace
