// The tile canvas: composition of the grid into one picture, orientation, the shared animation
// counter, reactivation, copies in and out; and the single-tile animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "draw/AnimatedTile.h"
#include "draw/TileCanvas.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "support/AppTest.h"

namespace {

using data::Guid;
using engine::Color32;

// The three colours are opaque and clearly different, so one sampled pixel tells which frame a
// cell shows.
constexpr Color32 RED{220, 40, 40, 255};
constexpr Color32 GREEN{40, 200, 60, 255};
constexpr Color32 BLUE{40, 60, 220, 255};
constexpr Color32 CLEAR{0, 0, 0, 0};

class TileCanvasTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    // The base class runs first because the store instance is read right after it. If the store is
    // missing, the fatal assertion also keeps gtest from running the test body.
    AppTest::SetUp();
    store = data::DataManager::Instance;
    ASSERT_NE(store, nullptr);
  }

  // A tile of plain-coloured frames, registered in the store.
  Guid AddTile(const std::vector<Color32>& frames) {
    // Each frame gets a new name that links the tile to its picture in the texture table. An empty
    // list gives a tile without frames. The returned id is what a grid cell holds.
    auto tile = std::make_shared<data::TileData>();
    tile->guid = Guid::NewGuid();
    tile->name = "Test tile";
    for (Color32 c : frames) {
      std::string name = Guid::NewGuid().ToString();
      store->textureTable[name] = engine::Texture::Create(13, 13, c);
      tile->frames.push_back(name);
    }
    store->tileTable[tile->guid] = tile;
    return tile->guid;
  }

  // A canvas the way the templates build one: fill colour on the element, picture in front.
  draw::TileCanvas* MakeCanvas() {
    auto e = std::make_unique<engine::Element>("Canvas");
    e->sizeDelta = {520, 520};
    e->AddComponent<engine::Image>()->color = Color32(120, 200, 255, 255);
    engine::Element* pictureElement = e->CreateChild("Picture");
    pictureElement->Stretch();
    auto* picture = pictureElement->AddComponent<engine::RawImage>();
    auto* canvas = e->AddComponent<draw::TileCanvas>(13, 13);
    // The image is assigned before the element joins the tree, and the tests expect the picture on
    // it right after this function, without a step.
    canvas->canvasImage = picture;
    // The root takes ownership of the element. The raw pointer returned stays valid because moving
    // the unique_ptr does not move the element itself.
    app().root()->AddChild(std::move(e));
    return canvas;
  }

  // A default Guid marks an empty cell; 13 * 13 = 169 of them make a full grid.
  static std::vector<Guid> EmptyGrid() { return std::vector<Guid>(169); }

  // Colour of the centre pixel of cell (x, y) in the canvas picture.
  static Color32 Cell(const draw::TileCanvas& canvas, int x, int y) {
    // Each cell is 13 pixels wide and 6 is the middle one. Cell (4, 7) is therefore read at (58,
    // 97).
    return canvas.canvasTexture->GetPixel(x * 13 + 6, y * 13 + 6);
  }

  data::DataManager* store = nullptr;
};

TEST_F(TileCanvasTest, PictureIsWiredAndSizedOnCreation) {
  draw::TileCanvas* canvas = MakeCanvas();
  ASSERT_NE(canvas->canvasTexture, nullptr);
  // 13 cells of 13 pixels each give 169 pixels per side.
  EXPECT_EQ(canvas->canvasTexture->width(), 169);
  EXPECT_EQ(canvas->canvasTexture->height(), 169);
  EXPECT_EQ(canvas->canvasImage->texture, canvas->canvasTexture);
  EXPECT_EQ(canvas->rectTransform(), canvas->element());
}

TEST_F(TileCanvasTest, EmptyDeletedAndFramelessCellsStayTransparent) {
  draw::TileCanvas* canvas = MakeCanvas();
  auto grid = EmptyGrid();
  grid[0] = Guid::NewGuid();  // a tile deleted since (not in the store)
  Guid frameless = AddTile({});
  grid[1] = frameless;
  Guid noImage = AddTile({RED});
  // The tile still names the frame, but the table holds no picture under that name.
  store->textureTable[store->tileTable[noImage]->frames[0]] = nullptr;  // frame file was missing
  grid[2] = noImage;
  // Messages from the setup must not count: the two checks at the end demand that drawing skips
  // all three kinds of cell silently.
  log().Clear();
  canvas->SetTiles(grid);
  canvas->Apply();
  // An assertion stops at the first wrong pixel, where an expectation could report up to 169 * 169
  // = 28561 failures.
  for (Color32 c : canvas->canvasTexture->Pixels()) ASSERT_EQ(c, CLEAR);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(TileCanvasTest, RowZeroIsTheBottomOfThePicture) {
  draw::TileCanvas* canvas = MakeCanvas();
  // A frame with a marked lower-left pixel and a marked upper-right pixel.
  auto frame = engine::Texture::Create(13, 13, GREEN);
  frame->SetPixel(0, 0, RED);
  frame->SetPixel(12, 12, BLUE);
  auto tile = std::make_shared<data::TileData>();
  tile->guid = Guid::NewGuid();
  tile->frames = {Guid::NewGuid().ToString()};
  store->textureTable[tile->frames[0]] = frame;
  store->tileTable[tile->guid] = tile;

  auto grid = EmptyGrid();
  grid[0] = tile->guid;             // cell (0, 0)
  // Cells are stored row by row, so (12, 12) is entry 12 + 156 = 168, the last one.
  grid[12 + 12 * 13] = tile->guid;  // cell (12, 12)
  canvas->SetTiles(grid);
  canvas->Apply();
  const engine::Texture& pic = *canvas->canvasTexture;
  // Texture rows count from the bottom: (0, 0) is the picture's lower-left corner.
  EXPECT_EQ(pic.GetPixel(0, 0), RED);
  EXPECT_EQ(pic.GetPixel(12, 12), BLUE);
  EXPECT_EQ(pic.GetPixel(6, 6), GREEN);
  // Cell 12 starts at pixel 12 * 13 = 156 and ends at 168, so its two marked corners lie there. A
  // picture flipped within its cell would swap or lose them.
  EXPECT_EQ(pic.GetPixel(156, 156), RED);
  EXPECT_EQ(pic.GetPixel(168, 168), BLUE);
  EXPECT_EQ(pic.GetPixel(13, 0), CLEAR);    // cell (1, 0)
  EXPECT_EQ(pic.GetPixel(0, 168), CLEAR);   // cell (0, 12)
  EXPECT_EQ(pic.GetPixel(168, 0), CLEAR);   // cell (12, 0)
}

TEST_F(TileCanvasTest, TwoAndThreeFrameTilesCycleInStepEveryHalfSecond) {
  draw::TileCanvas* canvas = MakeCanvas();
  const std::vector<Color32> colours = {RED, GREEN, BLUE};
  auto grid = EmptyGrid();
  grid[0] = AddTile({RED, GREEN});
  grid[1] = AddTile({RED, GREEN, BLUE});
  grid[2] = AddTile({BLUE});
  canvas->SetTiles(grid);
  canvas->Apply();

  std::vector<int> two, three, one;
  // Turns the colour in each of the three cells into its index in the list above, with -1 for a
  // colour that belongs to no frame.
  auto sample = [&] {
    auto index = [&](Color32 c) {
      for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == c) return int(i);
      return -1;
    };
    two.push_back(index(Cell(*canvas, 0, 0)));
    three.push_back(index(Cell(*canvas, 1, 0)));
    one.push_back(index(Cell(*canvas, 2, 0)));
  };
  sample();
  // One sample before and six after give seven values. All cells share one counter, and each takes
  // it modulo its own number of frames: at counter 3 the two-frame tile shows 3 % 2 = 1 and the
  // three-frame tile 3 % 3 = 0.
  for (int step = 0; step < 6; ++step) {
    StepSeconds(0.5);
    sample();
  }
  EXPECT_EQ(two, (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(three, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  // A single frame stays put; 2 is the place of BLUE in the list, not a frame number.
  EXPECT_EQ(one, (std::vector<int>{2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(TileCanvasTest, StepsExactlyAtEachHalfSecond) {
  draw::TileCanvas* canvas = MakeCanvas();
  ASSERT_EQ(canvas->animationFrame(), 0);
  // Thirty steps make half a second, so 29 stop one short of the change. The second round checks
  // that no remainder shifts the next change.
  Step(29);
  EXPECT_EQ(canvas->animationFrame(), 0);
  Step(1);
  EXPECT_EQ(canvas->animationFrame(), 1);
  Step(29);
  EXPECT_EQ(canvas->animationFrame(), 1);
  Step(1);
  EXPECT_EQ(canvas->animationFrame(), 2);
}

// Switching the canvas off, by its element or by the component alone, stops the cycle at
// frame 0; switched on again it redraws at once and cycles once, not twice, per half second.
TEST_F(TileCanvasTest, SwitchedOffAndOnAgainStartsFromFrameZeroAtOnce) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas below capture nothing.
    void (*set)(draw::TileCanvas&, bool);
  };
  const Case cases[] = {
      {"element", [](draw::TileCanvas& c, bool on) { c.element()->SetActive(on); }},
      {"component", [](draw::TileCanvas& c, bool on) { c.SetEnabled(on); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    draw::TileCanvas* canvas = MakeCanvas();
    auto grid = EmptyGrid();
    grid[0] = AddTile({RED, GREEN, BLUE});
    canvas->SetTiles(grid);
    canvas->Apply();
    // Two half seconds bring the counter to 2, the BLUE frame, so a reset to frame 0 will be
    // visible.
    StepSeconds(1.0);
    ASSERT_EQ(Cell(*canvas, 0, 0), BLUE);

    test.set(*canvas, false);
    // The counter resets at the moment of switching off, while the picture keeps the last frame
    // drawn until the canvas is on again.
    EXPECT_EQ(canvas->animationFrame(), 0);
    StepSeconds(1.0);  // no animation while off
    EXPECT_EQ(canvas->animationFrame(), 0);
    EXPECT_EQ(Cell(*canvas, 0, 0), BLUE);

    test.set(*canvas, true);
    EXPECT_EQ(Cell(*canvas, 0, 0), RED);  // redrawn on switching on, before any frame
    std::vector<int> counter;
    for (int step = 0; step < 3; ++step) {
      StepSeconds(0.5);
      counter.push_back(canvas->animationFrame());
      if (step == 0) {
        EXPECT_EQ(Cell(*canvas, 0, 0), GREEN);
      }
    }
    // If the earlier cycle were still running beside the new one, the counter would climb by two
    // each half second. At 3 the tile is back at 3 % 3 = 0, so the cell is RED.
    EXPECT_EQ(counter, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Cell(*canvas, 0, 0), RED);
    // Removes this canvas before the next case builds its own; the step lets the removal take
    // effect.
    canvas->element()->Destroy();
    Step();
  }
}

TEST_F(TileCanvasTest, EditsRedrawWithTheCurrentCounter) {
  draw::TileCanvas* canvas = MakeCanvas();
  Guid cycling = AddTile({RED, GREEN});
  canvas->SetTiles(EmptyGrid());
  canvas->Apply();
  StepSeconds(0.5);
  ASSERT_EQ(canvas->animationFrame(), 1);
  ASSERT_TRUE(canvas->IsValidTile(4, 7));
  canvas->SetTile(4, 7, cycling);
  EXPECT_EQ(Cell(*canvas, 4, 7), CLEAR);  // SetTile does not redraw
  canvas->Apply();
  // The counter stands at 1, so the new tile appears at once in its second frame, in step with the
  // rest. Redrawing must not advance the counter, as the next check shows.
  EXPECT_EQ(Cell(*canvas, 4, 7), GREEN);
  EXPECT_EQ(canvas->animationFrame(), 1);
  EXPECT_EQ(canvas->GetTile(4, 7), cycling);
}

TEST_F(TileCanvasTest, GridIsCopiedInAndOut) {
  draw::TileCanvas* canvas = MakeCanvas();
  Guid red = AddTile({RED});
  auto source = EmptyGrid();
  source[5] = red;
  canvas->SetTiles(source);
  source[5] = Guid();  // the caller's array is not the canvas's
  EXPECT_EQ(canvas->GetTile(5, 0), red);

  auto out = canvas->GetTiles();
  out[5] = Guid();
  // The copy now differs from the canvas in two cells. The redraw that follows must show the
  // canvas's own grid, with cell 5 red and cell 6 empty, until the copy is handed back.
  out[6] = red;
  canvas->Apply();
  EXPECT_EQ(Cell(*canvas, 5, 0), RED);
  EXPECT_EQ(Cell(*canvas, 6, 0), CLEAR);
  EXPECT_EQ(canvas->GetTile(6, 0), Guid());

  canvas->SetTiles(out);
  canvas->Apply();
  EXPECT_EQ(Cell(*canvas, 5, 0), CLEAR);
  EXPECT_EQ(Cell(*canvas, 6, 0), RED);
}

TEST_F(TileCanvasTest, ShortGridIsPaddedWithEmptyCells) {
  draw::TileCanvas* canvas = MakeCanvas();
  Guid red = AddTile({RED});
  // Two entries fill cells (0, 0) and (1, 0). The other 167 have to become empty cells, so that
  // later access to any valid cell stays inside the grid.
  canvas->SetTiles({red, red});
  EXPECT_EQ(canvas->GetTiles().size(), 169u);
  canvas->Apply();
  EXPECT_EQ(Cell(*canvas, 1, 0), RED);
  EXPECT_EQ(Cell(*canvas, 2, 0), CLEAR);
  EXPECT_EQ(Cell(*canvas, 12, 12), CLEAR);
}

TEST_F(TileCanvasTest, ApplyBeforeAnyGridLeavesThePictureAlone) {
  draw::TileCanvas* canvas = MakeCanvas();
  EXPECT_FALSE(canvas->HasTiles());
  // A marker colour: Apply and the animation tick after it must both leave it, which means that
  // neither clears the picture when there is no grid.
  canvas->canvasTexture->Fill(GREEN);
  canvas->Apply();
  StepSeconds(0.5);
  EXPECT_EQ(canvas->canvasTexture->GetPixel(80, 80), GREEN);
  EXPECT_TRUE(canvas->GetTiles().empty());
}

TEST_F(TileCanvasTest, ValidCells) {
  draw::TileCanvas* canvas = MakeCanvas();
  struct Case {
    int x, y;
    bool valid;
  };
  // The first four lie one step beyond each edge, the last four are the corners.
  const Case cases[] = {{-1, 0, false}, {13, 0, false}, {0, 13, false}, {0, -1, false},
                        {0, 0, true},   {12, 12, true}, {12, 0, true},  {0, 12, true}};
  for (const Case& c : cases) EXPECT_EQ(canvas->IsValidTile(c.x, c.y), c.valid) << c.x << "," << c.y;
  EXPECT_EQ(canvas->width(), 13);
  EXPECT_EQ(canvas->height(), 13);
}

// A caller's mistake must not write into another cell or past the grid.
TEST_F(TileCanvasTest, CellsOffTheGridAreIgnored) {
  draw::TileCanvas* canvas = MakeCanvas();
  Guid red = AddTile({RED});
  canvas->SetTiles(EmptyGrid());
  struct Case {
    int x, y;
  };
  // Turned into x + y * 13 without a range check, (13, 0) would hit entry 13, which is cell (0,
  // 1), and (-1, 1) would hit entry 12, which is cell (12, 0). (0, 13) gives 169, just past the
  // end, and the others give -1 or 1400.
  for (const Case& c : {Case{13, 0}, Case{-1, 1}, Case{0, 13}, Case{12, -1}, Case{-1, 0}, Case{100, 100}}) {
    canvas->SetTile(c.x, c.y, red);
    EXPECT_EQ(canvas->GetTile(c.x, c.y), Guid()) << c.x << "," << c.y;
  }
  // Comparing the whole grid catches a write that landed in some other cell, which reading back
  // the same coordinates would miss.
  EXPECT_EQ(canvas->GetTiles(), EmptyGrid());
  canvas->Apply();
  for (Color32 c : canvas->canvasTexture->Pixels()) ASSERT_EQ(c, CLEAR);
}

// --- AnimatedTile --------------------------------------------------------------------------

class TileCanvasAnimatedTileTest : public TileCanvasTest {
 protected:
  draw::AnimatedTile* MakeSwatch(float secondsPerFrame = 0.5f) {
    auto e = std::make_unique<engine::Element>("Swatch");
    auto* image = e->AddComponent<engine::Image>();
    auto* swatch = e->AddComponent<draw::AnimatedTile>();
    swatch->targetImage = image;
    // The field takes the seconds each frame lasts: with 0.25 the picture changes four times a
    // second.
    swatch->FramesPerSecond = secondsPerFrame;
    app().root()->AddChild(std::move(e));
    return swatch;
  }
  Color32 Shown(const draw::AnimatedTile& s) const {
    // Reads the middle pixel. Without a texture it returns a colour that none of the frames use,
    // so a missing picture fails the comparison.
    const auto& t = s.targetImage->texture;
    return t ? t->GetPixel(t->width() / 2, t->height() / 2) : Color32(1, 2, 3, 4);
  }
};

TEST_F(TileCanvasAnimatedTileTest, WithoutATileKeepsItsPicture) {
  draw::AnimatedTile* swatch = MakeSwatch();
  auto previous = engine::Texture::Create(13, 13, BLUE);
  swatch->targetImage->texture = previous;
  swatch->Apply();
  // Three frame times pass, and the texture must still be the same object.
  StepSeconds(1.5);
  EXPECT_EQ(swatch->targetImage->texture, previous);
}

TEST_F(TileCanvasAnimatedTileTest, CyclesAtItsOwnRateAndResumesWhereItWas) {
  draw::AnimatedTile* swatch = MakeSwatch(0.25f);
  swatch->tileData = store->tileTable[AddTile({RED, GREEN, BLUE})];
  swatch->Apply();
  EXPECT_EQ(Shown(*swatch), RED);
  StepSeconds(0.25);
  EXPECT_EQ(Shown(*swatch), GREEN);
  StepSeconds(0.25);
  EXPECT_EQ(Shown(*swatch), BLUE);

  // Hidden and shown again: the counter is not reset.
  swatch->element()->SetActive(false);
  // Four frame times pass while hidden. Unlike the tile canvas, the swatch keeps its counter at 2
  // and neither advances nor resets it.
  StepSeconds(1.0);
  swatch->element()->SetActive(true);
  EXPECT_EQ(swatch->animationFrame(), 2);
  StepSeconds(0.25);
  // The counter moves on to 3, and 3 % 3 = 0 is the RED frame again.
  EXPECT_EQ(Shown(*swatch), RED);
  EXPECT_EQ(swatch->animationFrame(), 3);
}

TEST_F(TileCanvasAnimatedTileTest, ADisabledSwatchHoldsItsFrame) {
  draw::AnimatedTile* swatch = MakeSwatch(0.25f);
  swatch->tileData = store->tileTable[AddTile({RED, GREEN, BLUE})];
  swatch->Apply();
  StepSeconds(0.25);
  ASSERT_EQ(Shown(*swatch), GREEN);

  // Switches off the component alone, while its element and image stay visible with the GREEN
  // frame.
  swatch->SetEnabled(false);
  StepSeconds(1.0);
  EXPECT_EQ(swatch->animationFrame(), 1);
  EXPECT_EQ(Shown(*swatch), GREEN);

  swatch->SetEnabled(true);
  // One full frame time after switching on leads to the next frame, so the second spent disabled
  // is not caught up.
  StepSeconds(0.25);
  EXPECT_EQ(Shown(*swatch), BLUE);
  EXPECT_EQ(swatch->animationFrame(), 2);
}

TEST_F(TileCanvasAnimatedTileTest, AFrameWithoutImageShowsNothing) {
  draw::AnimatedTile* swatch = MakeSwatch();
  Guid id = AddTile({RED, GREEN});
  // The second frame keeps its name but loses its picture.
  store->textureTable[store->tileTable[id]->frames[1]] = nullptr;
  swatch->tileData = store->tileTable[id];
  swatch->Apply();
  EXPECT_EQ(Shown(*swatch), RED);
  StepSeconds(0.5);
  // An image without a texture draws as a filled rectangle, so the missing frame has to be
  // replaced by a transparent texture and not by null.
  ASSERT_NE(swatch->targetImage->texture, nullptr);  // not a plain rectangle
  EXPECT_EQ(Shown(*swatch).a, 0);
}

}  // namespace
