// The pixel editor through its real controls: strokes, fills, zoom and pan, frames with their
// own histories, copy and paste, clear, back and the going-away event; documents that cannot
// be painted; and after the painting, what a fresh store reads from the same folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "content/Theme.h"
#include "draw/PixelEditorFixture.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Toggle.h"
#include "shell/MessageMenu.h"

namespace {

using data::Guid;
using engine::Color32;
using engine::LogLevel;

// A frame is 13 by 13 pixels, so a wholly cleared picture is written below as 169 copies of this
// value. A missing picture and an editor with no document are expected to look the same.
constexpr Color32 CLEAR{0, 0, 0, 0};

// The tests drive the editor by taps and strokes, then check the result at up to three levels: the
// drawing texture on screen, the shared texture in the store, and the bytes on disk. Editor() is
// null once the editor has closed, so Choose() and the other helpers that go through it need an
// open editor, while WrittenPixel() and PixelsOf() also work afterwards.
class PixelEditorTest : public testing_draw::PixelEditorFixture {
 protected:
  // Taps swatch `index` of the palette on show.
  void Choose(int index) {
    // Both palettes exist in the element tree with only one active, and both name their swatches
    // "Swatch" plus a number. The search must therefore start inside the right palette. With no
    // background open it falls back to the character one.
    const char* palette = Editor()->OpenFileType() == data::FileType::Background ? "TilePalette" : "CharacterPalette";
    Tap(FindElement(Find(palette), "Swatch" + std::to_string(index)));
  }
  Color32 CharacterColour(int index) const { return content::Theme::CHARACTER_PALETTE[index]; }
  // The result of the lookup is dereferenced at once, so the name must belong to an existing
  // button.
  bool Interactable(const std::string& name) { return FindComponent<engine::Button>(name)->IsInteractable(); }
  std::string Title() { return FindComponent<engine::Text>("TitleText")->text; }

  // Every file under the data folder with its bytes.
  std::map<std::string, std::string> Files() {
    // Keyed by path, two snapshots differ when a file was added, removed or rewritten with other
    // bytes. Folders are skipped, so a new empty folder goes unnoticed.
    std::map<std::string, std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(app().dataPath())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  // Pixel (x, y) of a character frame file as written.
  Color32 WrittenPixel(const std::string& frameName, int x, int y) {
    std::ifstream in(app().dataPath() + "/myCharacters/images/" + frameName, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // 676 is 13 * 13 pixels at 4 bytes each. A missing or cut-off file gives the odd colour 1, 2,
    // 3, 4, which matches no colour the tests expect, so the check fails instead of reading past
    // the end of the string.
    if (bytes.size() != 676) return {1, 2, 3, 4};
    // Rows are stored one after another from y = 0. Pixel (7, 7) is number 7 + 7 * 13 = 98 and
    // starts at byte 392.
    const size_t at = size_t(x + y * 13) * 4;
    // A plain char may be signed, in which case a byte of 200 would read as -56. The casts bring
    // it back to 0..255 and let the braces accept it without a narrowing error.
    return {uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2]), uint8_t(bytes[at + 3])};
  }
  // No texture gives an empty list, which differs from every real picture of 169 pixels, so a lost
  // picture shows up as a mismatch and not as a crash.
  static std::vector<Color32> PixelsOf(const engine::TexturePtr& t) { return t ? t->Pixels() : std::vector<Color32>{}; }
};

TEST_F(PixelEditorTest, OpensACharacterFrameWithItsNameItsPixelsAndTheCharacterPalette) {
  data::CharacterPtr c = NewCharacter();
  // Painted straight into the store's texture before the editor opens, so the pixel can only show
  // up there if the editor reads the store's picture.
  Store().GetTexture(c->frames[2])->SetPixel(3, 3, {200, 0, 0, 255});
  draw::PixelEditor::Show(c, 2);
  Step();
  EXPECT_EQ(Title(), "Walking 1");
  EXPECT_EQ(Pixel(3, 3), Color32(200, 0, 0, 255));
  // This compares pointers, not pixels: the editor must hold the store's own textures, not copies
  // of them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Editor()->Frames()[size_t(i)], Store().GetTexture(c->frames[size_t(i)]));
  EXPECT_TRUE(Find("CharacterPalette")->activeInHierarchy());
  EXPECT_FALSE(Find("TilePalette")->activeInHierarchy());
  EXPECT_EQ(Editor()->GetBrushColor(), CharacterColour(1));  // the palette's second colour
  // At zoom level 0 there is nothing to zoom out of, a fresh frame has no history, and nothing has
  // been copied yet.
  EXPECT_FALSE(Interactable("ZoomOutButton"));
  EXPECT_FALSE(Interactable("UndoButton"));
  EXPECT_FALSE(Interactable("PasteButton"));
  // The picture fills the area at level 0.
  EXPECT_EQ(Editor()->CanvasSizes()[0], Editor()->GetCanvasInput()->element()->size());
  EXPECT_EQ(Editor()->DrawImage()->element()->WorldRect(), Editor()->GetCanvasInput()->element()->WorldRect());
}

TEST_F(PixelEditorTest, FrameArrowsWrapAndASwitchWritesOnlyWhatChanged) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 3);
  Step();
  RecordChanges();
  // Frame 3 is the last of four, so a step to the right wraps to frame 0, "Standing 1". The step
  // to the left further down wraps the other way, from 0 back to 3.
  Tap("FrameRightButton");
  EXPECT_EQ(Title(), "Standing 1");
  EXPECT_TRUE(ChangedFiles().empty());  // nothing was painted: nothing to write
  TapPixel(4, 4);
  Tap("FrameLeftButton");
  EXPECT_EQ(Title(), "Walking 2");
  // The painted frame alone: the document names the same frames as before.
  EXPECT_EQ(ChangedFiles(), std::vector<std::string>{c->frames[0]});

  // One row per tile: its frame count, the frame to open, the title expected, whether the arrows
  // and the onion skin toggle show, and the title after one step right. The last is read only when
  // there are arrows.
  struct TileCase {
    int frames, open;
    const char* title;
    bool arrows;
    const char* afterRight;
  };
  // The first and last rows open the last frame, so one step right has to wrap to "Frame 1": 2
  // goes to 0 of three frames, 3 goes to 0 of four. A single frame has nowhere to go and no frame
  // before it to show faintly.
  const TileCase cases[] = {{3, 2, "Frame 3", true, "Frame 1"}, {1, 0, "Frame 1", false, ""}, {4, 3, "Frame 4", true, "Frame 1"}};
  for (const TileCase& t : cases) {
    SCOPED_TRACE(t.frames);
    data::TilePtr tile;
    data::BackgroundPtr bg = NewBackground(t.frames, &tile);  // stored tiles may hold more than three
    // The editor is still open from the round before, so these calls also swap the document, and
    // the palette with it, from character to tile.
    draw::PixelEditor::Show(bg, tile, t.open);
    Step();
    EXPECT_EQ(Title(), t.title);
    EXPECT_EQ(Find("FrameRightButton")->activeInHierarchy(), t.arrows);
    EXPECT_EQ(Find("FrameLeftButton")->activeInHierarchy(), t.arrows);
    EXPECT_EQ(Find("OnionSkinToggle")->activeInHierarchy(), t.arrows);
    EXPECT_TRUE(Find("TilePalette")->activeInHierarchy());
    EXPECT_EQ(Editor()->GetBrushColor(), content::Theme::TILE_PALETTE[1]);
    if (t.arrows) {
      Tap("FrameRightButton");
      EXPECT_EQ(Title(), t.afterRight);
    }
  }
}

TEST_F(PixelEditorTest, HoldingStillRecordsOnePixelAndPaintingOverTheBrushColourPushesNothing) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Choose(8);
  const engine::Vec2 p = PixelCentre(0, 0);
  app().Press(p.x, p.y);
  // Thirty frames with the finger down on one pixel. They must add up to a single history entry,
  // not one for each frame.
  Step(30);
  app().Release();
  Step();
  EXPECT_EQ(Pixel(0, 0), CharacterColour(8));
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 1);
  EXPECT_TRUE(Interactable("UndoButton"));

  // Painting (1, 0) and undoing it leaves something to redo. A new entry on the stack would throw
  // that away, so the redo button tells whether the next tap pushed one.
  TapPixel(1, 0);
  Tap("UndoButton");
  ASSERT_TRUE(Interactable("RedoButton"));
  TapPixel(0, 0);  // already the brush colour
  // The count goes 1 for the held pixel, 2 after (1, 0), back to 1 after the undo, and stays 1
  // because the tap on (0, 0) changed no pixel.
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 1);
  EXPECT_TRUE(Interactable("RedoButton"));
  Tap("RedoButton");
  EXPECT_EQ(Pixel(1, 0), CharacterColour(8));
}

TEST_F(PixelEditorTest, AStrokeStartedOutsidePaintsNothingAndOneLeavingAndComingBackIsOneEdit) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  // Starting from a clear picture makes any painted pixel stand out. The clear is itself an entry
  // in the history, which the count further down includes.
  Tap("ClearButton");
  const engine::Rect area = Editor()->GetCanvasInput()->element()->WorldRect();
  // Ten units left of the picture area, at half its height, so moving from here to a pixel crosses
  // the edge.
  const engine::Vec2 outside{area.xMin() - 10, area.center().y};
  app().Press(outside.x, outside.y);
  Step();
  // Where the press lands decides the whole gesture: moving onto the picture with the finger still
  // down must not begin a stroke.
  app().MoveTo(PixelCentre(4, 4).x, PixelCentre(4, 4).y);
  Step(5);
  app().Release();
  Step();
  EXPECT_EQ(Pixel(4, 4), CLEAR);

  app().Press(PixelCentre(1, 1).x, PixelCentre(1, 1).y);
  Step();
  app().MoveTo(outside.x, outside.y);
  Step(3);
  app().MoveTo(PixelCentre(2, 1).x, PixelCentre(2, 1).y);
  Step();
  // The finger lifts outside the picture, with no frame stepped between the move and the release.
  // The stroke must still end there and be recorded.
  app().MoveTo(outside.x, outside.y);
  app().Release();
  Step();
  EXPECT_EQ(Pixel(1, 1), CharacterColour(1));
  EXPECT_EQ(Pixel(2, 1), CharacterColour(1));
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 2);  // the clear and the stroke
  Tap("UndoButton");
  EXPECT_EQ(Pixel(1, 1), CLEAR);
  EXPECT_EQ(Pixel(2, 1), CLEAR);
}

TEST_F(PixelEditorTest, ZoomedTwiceAndPannedToTheFarCornerATapPaintsThatPixel) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("ClearButton");
  Tap("ZoomInButton");
  Tap("ZoomInButton");
  // The zoom gets 0.3 seconds of frames before the area and the pixel positions are measured.
  StepSeconds(0.3);
  EXPECT_EQ(Editor()->ZoomLevel(), 2);
  EXPECT_TRUE(Interactable("ZoomOutButton"));
  Tap("PanButton");
  EXPECT_TRUE(FindComponent<engine::Button>("PanButton")->IsSelected());
  const engine::Rect area = Editor()->GetCanvasInput()->element()->WorldRect();
  // The drag is far longer than the picture needs. It pulls the picture left and towards greater
  // y, which brings column 12 and row 0 into view, and the pan has to stop at the edge for the
  // pixel to stay inside the area.
  app().Drag(area.center(), area.center() + engine::Vec2{-3000, 3000}, 8);
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));  // panning paints nothing
  Tap("BrushButton");
  // A press outside the area paints nothing, so without this check a wrong pan would show up only
  // as a missing pixel.
  ASSERT_TRUE(area.Contains(PixelCentre(12, 0)));
  TapPixel(12, 0);
  std::vector<Color32> expected(169, CLEAR);
  // Pixel (12, 0) is number 12 + 0 * 13 = 12. Comparing the whole picture also shows that no
  // neighbour was painted.
  expected[12] = CharacterColour(1);
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), expected);

  Tap("BackButton");
  EXPECT_EQ(PixelsOf(ReloadedStore().GetTexture(c->frames[0])), expected);
}

// A second finger on the picture takes back what the first had painted, mirror image and all.
TEST_F(PixelEditorTest, ASecondFingerTakesBackTheFirstFingersStroke) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("ClearButton");
  Tap("MirrorToggle");
  const std::vector<Color32> before = Editor()->DrawingTexture()->Pixels();
  const engine::Vec2 first = PixelCentre(2, 5);
  app().Press(first.x, first.y);
  Step(2);
  ASSERT_NE(Pixel(2, 5), CLEAR);
  // The mirror maps column x to 12 - x, so column 2 also paints column 10.
  ASSERT_NE(Pixel(10, 5), CLEAR);
  // The number 3 identifies the second finger, and the same number must be used when it lifts. It
  // lands on another pixel, which must stay unpainted too.
  app().engine().input().OtherFingerDown(3, PixelCentre(8, 8));
  Step();
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), before);
  // The first finger is still down after the second has lifted. It must not take up painting
  // again, neither now nor when it lifts.
  app().engine().input().OtherFingerUp(3);
  Step();
  app().Release();
  Step();
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), before);
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 1);  // the clear alone
}

TEST_F(PixelEditorTest, AFillStopsAtItsBorderAndAFillOnTheSameColourIsStillOneEntry) {
  data::CharacterPtr c = NewCharacter();
  // The border is drawn into the store's texture before the editor opens, so none of it appears in
  // the history counted at the end.
  engine::Texture& frame = *Store().GetTexture(c->frames[0]);
  frame.Fill(CLEAR);
  // Draws the outline of a square from (2, 2) to (6, 6), corners included, which leaves 3 by 3 = 9
  // clear pixels inside.
  for (int i = 2; i <= 6; ++i)
    for (auto [x, y] : {std::pair{i, 2}, {i, 6}, {2, i}, {6, i}}) frame.SetPixel(x, y, CharacterColour(1));
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("FillButton");
  Choose(11);
  TapPixel(4, 4);
  // The first count covers the 3 by 3 middle, the second the whole picture. Both being 9 means the
  // middle is full and nothing leaked out.
  int inside = 0, filled = 0;
  for (int y = 3; y <= 5; ++y)
    for (int x = 3; x <= 5; ++x) inside += Pixel(x, y) == CharacterColour(11);
  for (auto& px : Editor()->DrawingTexture()->Pixels()) filled += px == CharacterColour(11);
  EXPECT_EQ(inside, 9);
  EXPECT_EQ(filled, 9);  // nothing beyond the border
  // The fill now meets its own colour and changes no pixel, yet it adds an entry, unlike a brush
  // stroke that changes nothing. That is why two undos are needed to get back to the clear middle.
  TapPixel(4, 4);
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 2);
  Tap("UndoButton");
  Tap("UndoButton");
  EXPECT_EQ(Pixel(4, 4), CLEAR);
}

TEST_F(PixelEditorTest, EachFrameKeepsItsOwnHistory) {
  data::CharacterPtr c = NewCharacter();
  // A copy of the pixels is kept, because painting changes the shared texture in place.
  const std::vector<Color32> before = PixelsOf(Store().GetTexture(c->frames[0]));
  draw::PixelEditor::Show(c, 0);
  Step();
  Choose(9);
  Stroke({{5, 5}, {6, 5}});
  Tap("FrameRightButton");
  // Frame 1 has no edits of its own, so the stroke on frame 0 must not be offered for undo here.
  EXPECT_FALSE(Interactable("UndoButton"));
  Tap("FrameLeftButton");
  EXPECT_EQ(Pixel(5, 5), CharacterColour(9));
  ASSERT_TRUE(Interactable("UndoButton"));
  Tap("UndoButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), before);
  // The undo must reach the disk as well: the stroke was already saved, so the file has to return
  // to the old pixels.
  Tap("BackButton");
  EXPECT_EQ(PixelsOf(ReloadedStore().GetTexture(c->frames[0])), before);
}

TEST_F(PixelEditorTest, CopyStanding1PasteOnWalking1AndUndoBringsWalking1Back) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Choose(16);
  Stroke({{0, 12}, {1, 12}});
  const std::vector<Color32> standing = Editor()->DrawingTexture()->Pixels();
  const std::vector<Color32> walking = PixelsOf(Store().GetTexture(c->frames[2]));
  // If the two frames looked alike, the paste and its undo would prove nothing.
  ASSERT_NE(standing, walking);
  Tap("CopyButton");
  // Two steps go from frame 0 to frame 2. What was copied has to outlast both frame switches.
  Tap("FrameRightButton");
  Tap("FrameRightButton");
  EXPECT_EQ(Title(), "Walking 1");
  ASSERT_TRUE(Interactable("PasteButton"));
  Tap("PasteButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), standing);
  Tap("UndoButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), walking);
  BackKey();
  Step();
  data::DataManager& fresh = ReloadedStore();
  EXPECT_EQ(PixelsOf(fresh.GetTexture(c->frames[0])), standing);
  EXPECT_EQ(PixelsOf(fresh.GetTexture(c->frames[2])), walking);
}

TEST_F(PixelEditorTest, ClearMakesEveryPixelClearAndUndoRestoresThePicture) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 1);
  Step();
  const std::vector<Color32> before = Editor()->DrawingTexture()->Pixels();
  Tap("ClearButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));
  Tap("UndoButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), before);
}

TEST_F(PixelEditorTest, BackSavesIntoTheSharedFrameAndClosesByButtonAndByKey) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "key" : "button");
    data::CharacterPtr c = NewCharacter();
    // The pointer is fetched before the editor opens, so the checks after closing can tell new
    // pixels in the same texture from a new texture put in its place. Whoever else holds the
    // pointer sees the painting only in the first case.
    const engine::TexturePtr shared = Store().GetTexture(c->frames[1]);
    draw::PixelEditor::Show(c, 1);
    Step();
    Choose(13);
    TapPixel(7, 7);
    if (byKey)
      BackKey();
    else
      Tap("BackButton");
    Step();
    // From here on the checks go through the store and the file, as there is no editor left to
    // ask.
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Store().GetTexture(c->frames[1]), shared);  // the same picture, new pixels
    EXPECT_EQ(shared->GetPixel(7, 7), CharacterColour(13));
    EXPECT_EQ(WrittenPixel(c->frames[1], 7, 7), CharacterColour(13));
  }
}

TEST_F(PixelEditorTest, EachFinishedEditIsWrittenAStrokeWhenTheFingerLifts) {
  data::CharacterPtr c = NewCharacter();
  const std::string frame = c->frames[0];
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("ClearButton");
  Step();
  EXPECT_EQ(WrittenPixel(frame, 0, 0), CLEAR);
  Choose(13);
  const Color32 brush = CharacterColour(13);
  const engine::Vec2 p = PixelCentre(4, 4);
  app().Press(p.x, p.y);
  Step(3);
  EXPECT_EQ(WrittenPixel(frame, 4, 4), CLEAR);  // nothing while the finger is down
  app().Release();
  Step();
  EXPECT_EQ(WrittenPixel(frame, 4, 4), brush);

  // Each edit a button makes, and the fill, reaches the file without a frame switch or back.
  const struct {
    // Each row acts, then names a pixel and the colour the file must hold there. The rows build on
    // one another, so their order matters: undo clears (4, 4), redo paints it again, copy and
    // clear empty it, paste brings it back, and the fill then colours the clear pixel (0, 0).
    std::function<void()> act;
    int x, y;
    Color32 written;
  } edits[] = {
      {[&] { Tap("UndoButton"); }, 4, 4, CLEAR},
      {[&] { Tap("RedoButton"); }, 4, 4, brush},
      {[&] { Tap("CopyButton"); Tap("ClearButton"); }, 4, 4, CLEAR},
      {[&] { Tap("PasteButton"); }, 4, 4, brush},
      {[&] { Tap("FillButton"); TapPixel(0, 0); }, 0, 0, brush},
  };
  for (size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    edits[i].act();
    Step();
    EXPECT_EQ(WrittenPixel(frame, edits[i].x, edits[i].y), edits[i].written);
  }
  // No message or other screen has come up over the editor during all this saving.
  EXPECT_EQ(TopScreen(), Editor());
}

// A step is written once, when it finishes (a fill when the finger lifts, a stroke cut by the
// app going away once more at the lift), and not when it leaves the picture as last written.
TEST_F(PixelEditorTest, AStepIsWrittenWhenItFinishesAndOnlyWhenItChangedWhatWasWritten) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("ClearButton");
  // Recording starts after the clear, so the write it caused is not counted below.
  RecordChanges();
  // Writes of the painted frame's picture.
  const auto writes = [&] { return std::count(ChangedFiles().begin(), ChangedFiles().end(), c->frames[0]); };
  const auto press = [&](int x, int y) {
    const engine::Vec2 p = PixelCentre(x, y);
    app().Press(p.x, p.y);
    Step(3);
  };
  const auto release = [&] {
    app().Release();
    Step();
  };
  const auto goAway = [&] {
    // The event is handed straight to the engine, with no frame stepped, so whatever it saves has
    // to be saved within the call.
    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    app().engine().HandleEvent(away);
  };

  Tap("FillButton");
  press(0, 0);
  EXPECT_EQ(writes(), 0);
  release();
  EXPECT_EQ(writes(), 1);
  TapPixel(5, 5);  // the colour it has: an entry, nothing to write
  // Three entries: the clear, the fill and the fill that changed nothing.
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 3);
  EXPECT_EQ(writes(), 1);

  Tap("BrushButton");
  Choose(13);
  press(1, 1);
  goAway();
  EXPECT_EQ(writes(), 2);
  release();
  EXPECT_EQ(writes(), 2);  // the stroke was written whole
  // This stroke is written twice: as it stands when the app goes away, the third write, and again
  // at the lift, the fourth, because (3, 3) was painted in between.
  press(2, 2);
  goAway();
  app().MoveTo(PixelCentre(3, 3).x, PixelCentre(3, 3).y);
  Step();
  release();
  EXPECT_EQ(writes(), 4);
  EXPECT_EQ(WrittenPixel(c->frames[0], 3, 3), CharacterColour(13));
}

TEST_F(PixelEditorTest, PaintingATileFrameWritesTheTileAndEveryCardShowsIt) {
  data::TilePtr tile;
  data::BackgroundPtr bg = NewBackground(2, &tile);
  const engine::TexturePtr shared = Store().GetTexture(tile->frames[1]);
  draw::PixelEditor::Show(bg, tile, 1);
  Step();
  // A background is open here, so the number picks from the tile palette, as the check below
  // expects.
  Choose(13);
  Stroke({{0, 0}, {12, 12}});
  Tap("FrameLeftButton");  // the switch saves
  // The texture was fetched before painting, so anything that already shows this tile frame shows
  // the new pixels too.
  EXPECT_EQ(shared->GetPixel(12, 12), content::Theme::TILE_PALETTE[13]);
  Tap("BackButton");
  data::DataManager& fresh = ReloadedStore();
  ASSERT_TRUE(fresh.tileTable.count(tile->guid));
  // Painting changes the pixels behind a frame's name, not the list of names the tile holds.
  EXPECT_EQ(fresh.tileTable.at(tile->guid)->frames, tile->frames);
  EXPECT_EQ(PixelsOf(fresh.GetTexture(tile->frames[1])), shared->Pixels());
  // The other frame stays empty, so the painting went to frame 1 alone.
  EXPECT_EQ(fresh.GetTexture(tile->frames[0])->GetPixel(0, 0), CLEAR);
}

TEST_F(PixelEditorTest, TheAppGoingAwaySavesWithoutClosing) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  int x = 0;
  for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_QUIT, SDL_APP_TERMINATING}) {
    SCOPED_TRACE(type);
    // Every round paints a pixel of its own, (0, 3), (1, 3) and (2, 3), so a pixel found in the
    // file cannot be left over from an earlier event.
    TapPixel(x, 3);
    SDL_Event ev{};
    ev.type = type;
    app().engine().HandleEvent(ev);
    EXPECT_EQ(WrittenPixel(c->frames[0], x, 3), CharacterColour(1));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(TopScreen(), Editor());
    ++x;
  }
}

TEST_F(PixelEditorTest, ShowOnTheOpenEditorSavesWhatIsOpenAndStartsFresh) {
  data::CharacterPtr first = NewCharacter(), second = NewCharacter();
  draw::PixelEditor::Show(first, 0);
  Step();
  Choose(10);
  TapPixel(6, 6);
  Tap("CopyButton");
  // The second Show must reuse the open screen. A second editor pushed on top would raise this
  // count.
  const int stack = StackSize();
  draw::PixelEditor::Show(second, 1);
  Step();
  EXPECT_EQ(WrittenPixel(first->frames[0], 6, 6), CharacterColour(10));
  EXPECT_EQ(StackSize(), stack);
  EXPECT_EQ(Title(), "Standing 2");
  EXPECT_EQ(Editor()->OpenCharacter(), second);
  // The old document's history and the chosen brush colour, 10, must not carry over: nothing to
  // undo, and the brush back at colour 1.
  EXPECT_FALSE(Interactable("UndoButton"));
  EXPECT_EQ(Editor()->GetBrushColor(), CharacterColour(1));
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), PixelsOf(Store().GetTexture(second->frames[1])));
}

TEST_F(PixelEditorTest, AFrameWithoutAPictureOpensEmptyAndIsSavedWithThePainting) {
  data::CharacterPtr c = NewCharacter();
  Store().textureTable[c->frames[1]] = nullptr;  // damaged storage: the frame file was missing
  draw::PixelEditor::Show(c, 1);
  Step();
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));
  // The editor has to put its new blank picture into the store as well. If it kept the picture to
  // itself, the store would go on holding null for this frame.
  ASSERT_NE(Store().GetTexture(c->frames[1]), nullptr);
  EXPECT_EQ(Store().GetTexture(c->frames[1]), Editor()->Frames()[1]);
  TapPixel(2, 2);
  Tap("BackButton");
  EXPECT_EQ(ReloadedStore().GetTexture(c->frames[1])->GetPixel(2, 2), CharacterColour(1));
}

TEST_F(PixelEditorTest, TheMirrorBrushPaintsBothHalvesIntoOneStroke) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap("ClearButton");
  Tap("MirrorToggle");
  EXPECT_TRUE(Editor()->MirrorBrush());
  EXPECT_TRUE(Find("MirrorAxis")->activeInHierarchy());
  // With 12 - x as the mirror, column 2 also paints column 10, while column 6 gives 12 - 6 = 6.
  Stroke({{2, 5}, {6, 5}});  // the middle column mirrors onto itself
  EXPECT_EQ(Pixel(2, 5), CharacterColour(1));
  EXPECT_EQ(Pixel(10, 5), CharacterColour(1));
  EXPECT_EQ(Pixel(6, 5), CharacterColour(1));
  // The clear and the stroke: both halves share one entry, so a single undo takes them back
  // together.
  EXPECT_EQ(Editor()->GetCommandStack()->UndoCount(), 2);
  Tap("UndoButton");
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));
}

TEST_F(PixelEditorTest, TheOnionSkinShowsTheFrameBeforeFaintlyAndWritesNothing) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  const auto files = Files();
  Tap("OnionSkinToggle");
  // Found as a sibling of the drawing image and kept across the frame switch, so the later checks
  // show this same image being given another texture.
  auto* onion = Editor()->DrawImage()->element()->parent()->Find("OnionSkin")->GetComponent<engine::RawImage>();
  EXPECT_TRUE(onion->element()->activeInHierarchy());
  EXPECT_EQ(onion->texture, Editor()->Frames()[3]);  // before "Standing 1" comes the last frame
  // 77 of 255 is an opacity of about 30 percent: 0.3 * 255 = 76.5, rounded up.
  EXPECT_EQ(onion->color.a, 77);
  EXPECT_EQ(Files(), files);
  Tap("FrameRightButton");
  EXPECT_EQ(onion->texture, Editor()->Frames()[0]);
  Tap("OnionSkinToggle");
  EXPECT_FALSE(onion->element()->activeInHierarchy());
}

TEST_F(PixelEditorTest, AFailedSaveIsShownToTheChild) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  // A folder where the frame file must go: the write cannot succeed.
  const std::string frameFile = app().dataPath() + "/myCharacters/images/" + c->frames[0];
  // The file has to go first, because a folder cannot be created under a name already in use.
  std::filesystem::remove(frameFile);
  std::filesystem::create_directory(frameFile);
  TapPixel(1, 1);
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(Find("Message")->GetComponent<engine::Text>()->text, "Your picture could not be saved. Please try again.");
}

// In a window saves go to the writer thread: the stroke's frame ends at once, and a write that
// fails there still reaches the child, a few frames later; the next stroke tries again.
TEST_F(PixelEditorTest, AWriteThatFailsOnTheWriterThreadIsShownAndTriedAgain) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  // Turned on only once the editor is open. From here a save may still be running after Step()
  // returns, so the file must not be read before the writer has been drained.
  engine::BackgroundWriter::SetThreaded(true);
  const std::string frameFile = app().dataPath() + "/myCharacters/images/" + c->frames[0];
  std::filesystem::remove(frameFile);
  std::filesystem::create_directory(frameFile);
  TapPixel(1, 1);
  // Waits for the message for up to 1000 rounds of at least a millisecond each and stops as soon
  // as it appears. The frames must go on stepping meanwhile, since the failure reaches the screen
  // through them.
  for (int frame = 0; frame < 1000 && !shell::MessageMenu::Instance; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Step();
  }
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(Find("Message")->GetComponent<engine::Text>()->text, "Your picture could not be saved. Please try again.");

  // The message covers the editor and has to be closed before a tap can reach the picture again.
  Tap("ConfirmButton");
  // The folder is empty, so remove() can delete it, which frees the name for the frame file.
  std::filesystem::remove(frameFile);
  TapPixel(2, 2);
  // Reading the file is meaningful only once the queued writes are done. Running out of time fails
  // the test here and not at a puzzling pixel.
  ASSERT_TRUE(engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS));
  EXPECT_EQ(WrittenPixel(c->frames[0], 1, 1), Pixel(1, 1));  // the first stroke too
  EXPECT_EQ(WrittenPixel(c->frames[0], 2, 2), Pixel(2, 2));
  // The setting belongs to the writer and not to this test. Other tests read files right after a
  // step and need saves to finish at once.
  engine::BackgroundWriter::SetThreaded(false);
}

// --- documents that cannot be painted ------------------------------------------------------

struct NoDocumentCase {
  // Becomes the last part of the test's name, so it may hold only letters and digits and must
  // differ from case to case.
  const char* name;
  // Makes the documents the case needs and returns how the editor is then opened.
  std::function<std::function<void()>(testing_draw::PixelEditorFixture&)> prepare;
  const char* error;  // part of the error logged
};

// Adds the parameter to the fixture. The using lines make the two helpers public, because the
// lambdas in the case list are not members and could not call them otherwise.
class PixelEditorNoDocument : public PixelEditorTest, public ::testing::WithParamInterface<NoDocumentCase> {
 public:
  // The cases make their documents through these.
  using PixelEditorFixture::NewBackground;
  using PixelEditorFixture::NewCharacter;
};

// The cases receive the base fixture, since their struct is declared before this class. The cast
// is unchecked and holds only because the test below passes itself, an object of a class derived
// from PixelEditorNoDocument.
PixelEditorNoDocument& Cast(testing_draw::PixelEditorFixture& t) { return static_cast<PixelEditorNoDocument&>(t); }

TEST_P(PixelEditorNoDocument, OpensEmptyDoesNothingAndWritesNothing) {
  // Preparing and opening are separate steps, so files written while making the documents are
  // already in the snapshot and only what the editor does can change it.
  const std::function<void()> open = GetParam().prepare(*this);
  const auto files = Files();
  // The pictures in memory are kept too: a stroke painted into a shared texture but not saved
  // would not show in the files.
  std::map<std::string, std::vector<Color32>> pictures;
  for (auto& [name, image] : Store().textureTable) pictures[name] = PixelsOf(image);
  open();
  Step();
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(log().ContainsSubstring(GetParam().error));
  EXPECT_FALSE(Editor()->HasDocument());
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));
  EXPECT_FALSE(Find("FrameRightButton")->activeInHierarchy());

  // Nothing the child does changes anything.
  Stroke({{1, 1}, {2, 2}});
  Tap("FillButton");
  TapPixel(5, 5);
  for (const char* button : {"ClearButton", "CopyButton", "PasteButton", "UndoButton", "RedoButton"}) {
    EXPECT_FALSE(Interactable(button)) << button;
    Tap(button);
  }
  // Calls the operations directly, past the disabled buttons, so each has to refuse by itself when
  // there is no document.
  Editor()->Copy();
  Editor()->Paste();
  Editor()->Clear();
  Editor()->Undo();
  Editor()->FrameRight();
  EXPECT_EQ(Editor()->DrawingTexture()->Pixels(), std::vector<Color32>(169, CLEAR));
  SDL_Event away{};
  away.type = SDL_APP_WILLENTERBACKGROUND;
  app().engine().HandleEvent(away);
  BackKey();
  Step();
  EXPECT_EQ(Editor(), nullptr);  // back only closes
  // The maps are compared inside EXPECT_TRUE so that a failure prints the short message and not
  // the bytes of every file.
  EXPECT_TRUE(Files() == files) << "a file was written";
  std::map<std::string, std::vector<Color32>> after;
  for (auto& [name, image] : Store().textureTable) after[name] = PixelsOf(image);
  EXPECT_TRUE(after == pictures) << "a frame picture changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelEditorNoDocument,
    ::testing::Values(
        NoDocumentCase{"NoCharacter",
                       [](auto&) { return [] { draw::PixelEditor::Show(data::CharacterPtr(), 0); }; },
                       "Character cannot be null"},
        NoDocumentCase{"CharacterFrame4",
                       [](auto& t) {
                         data::CharacterPtr c = Cast(t).NewCharacter();
                         // The pointer is captured by value, because the local is gone by the time
                         // the returned function runs. Frames run from 0 to 3, so 4 is the first
                         // number too high.
                         return [c] { draw::PixelEditor::Show(c, 4); };
                       },
                       "Invalid frame number. Valid character frames are 0,1,2,3"},
        NoDocumentCase{"CharacterFrameMinus1",
                       [](auto& t) {
                         data::CharacterPtr c = Cast(t).NewCharacter();
                         return [c] { draw::PixelEditor::Show(c, -1); };
                       },
                       "Invalid frame number. Valid character frames are 0,1,2,3"},
        NoDocumentCase{"BuiltInCharacter",
                       [](auto&) {
                         data::DataManager& s = *data::DataManager::Instance;
                         data::CharacterPtr c = s.premadeCharacterTable.at(s.premadeCharacterList.at(0));
                         return [c] { draw::PixelEditor::Show(c, 0); };
                       },
                       "cannot be painted"},
        NoDocumentCase{"NoBackground",
                       [](auto& t) {
                         data::TilePtr tile;
                         // The background is made only to get a real tile. The tile pointer is
                         // kept, so the missing background is the one thing wrong.
                         Cast(t).NewBackground(1, &tile);
                         return [tile] { draw::PixelEditor::Show(data::BackgroundPtr(), tile, 0); };
                       },
                       "Background cannot be null"},
        NoDocumentCase{"NoTile",
                       [](auto& t) {
                         data::TilePtr tile;
                         data::BackgroundPtr bg = Cast(t).NewBackground(1, &tile);
                         return [bg] { draw::PixelEditor::Show(bg, data::TilePtr(), 0); };
                       },
                       "Tile cannot be null"},
        NoDocumentCase{"FramelessTile",
                       [](auto& t) {
                         data::TilePtr tile;
                         data::BackgroundPtr bg = Cast(t).NewBackground(1, &tile);
                         // With no frames left even number 0 is out of range, so opening the first
                         // frame must be refused like any other bad number.
                         tile->frames.clear();
                         return [bg, tile] { draw::PixelEditor::Show(bg, tile, 0); };
                       },
                       "Invalid frame number 0"},
        NoDocumentCase{"TileFrameBeyondItsFrames",
                       [](auto& t) {
                         data::TilePtr tile;
                         data::BackgroundPtr bg = Cast(t).NewBackground(2, &tile);
                         // Two frames are numbered 0 and 1, so 2 is the first one beyond them.
                         return [bg, tile] { draw::PixelEditor::Show(bg, tile, 2); };
                       },
                       "Invalid frame number 2"},
        NoDocumentCase{"BuiltInTile",
                       [](auto&) {
                         data::DataManager& s = *data::DataManager::Instance;
                         data::BackgroundPtr bg = s.PremadeBackgrounds.at(0);
                         // Built-in tiles sit in the same table as the user's own, so being found
                         // there does not make a tile paintable.
                         data::TilePtr tile = s.tileTable.at(bg->tileset.at(0));
                         return [bg, tile] { draw::PixelEditor::Show(bg, tile, 0); };
                       },
                       "cannot be painted"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
