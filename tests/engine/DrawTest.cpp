// Drawing through the offscreen renderer: screenshots of small trees, read back pixel by pixel.
// The fixture draws into 960 x 540 pixels, half a pixel per canvas unit, y flipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

constexpr Color32 BACKGROUND{10, 20, 30, 255};
constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 GREEN{0, 255, 0, 255};
constexpr Color32 BLUE{0, 0, 255, 255};
constexpr Color32 WHITE{255, 255, 255, 255};

// A screenshot loaded back from its PNG.
class Shot {
 public:
  explicit Shot(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded) {
      m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Shot() {
    if (m_surface) SDL_FreeSurface(m_surface);
  }
  bool ok() const { return m_surface != nullptr; }
  int width() const { return m_surface->w; }
  int height() const { return m_surface->h; }
  Color32 Pixel(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Canvas point (y up) to the pixel under it, worked out here rather than by the renderer.
  Color32 At(float cx, float cy) const { return Pixel(int(cx * 0.5f), int((1080 - cy) * 0.5f)); }

 private:
  SDL_Surface* m_surface = nullptr;
};

bool Near(Color32 a, Color32 b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

#define EXPECT_COLOR(shot, x, y, color)                                                            \
  EXPECT_TRUE(Near((shot).At(x, y), color))                                                        \
      << "at canvas (" << (x) << ", " << (y) << "): " << Describe((shot).At(x, y)) << " expected " \
      << Describe(color)

// An element placed by its lower-left corner in the parent's space.
Element* Box(Element* parent, const std::string& name, Rect r) {
  Element* e = parent->CreateChild(name);
  e->SetAnchorsAndPivot({0, 0});
  e->anchoredPosition = r.min();
  e->sizeDelta = r.size();
  return e;
}

Image* Plain(Element* parent, const std::string& name, Rect r, Color32 c) {
  Image* img = Box(parent, name, r)->AddComponent<Image>();
  img->color = c;
  return img;
}

// 2 x 2 picture: red lower-left, green lower-right, blue upper-left, white upper-right.
TexturePtr Quadrants(int size = 2) {
  auto t = Texture::Create(size, size);
  int h = size / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, y < h ? (x < h ? RED : GREEN) : (x < h ? BLUE : WHITE));
  t->Apply();
  return t;
}

class EngineDraw : public ::testing::Test {
 protected:
  void SetUp() override { app.engine().SetClearColors(Color32::Black(), BACKGROUND); }
  std::unique_ptr<Shot> Take(const std::string& name) {
    std::string path = testing_support::ShotPath(name + ".png");
    EXPECT_TRUE(app.Screenshot(path));
    auto shot = std::make_unique<Shot>(path);
    EXPECT_TRUE(shot->ok()) << path;
    return shot;
  }
  HeadlessApp app;
};

TEST_F(EngineDraw, PlainImageLandsAtItsCanvasRectWithYFlipped) {
  Plain(app.root(), "red", {100, 100, 200, 100}, RED);
  auto shot = Take("draw_plain");
  ASSERT_TRUE(shot->ok());
  EXPECT_EQ(shot->width(), 960);
  EXPECT_EQ(shot->height(), 540);
  // Canvas (100..300, 100..200) is pixels x 50..150, y 440..490 from the top.
  EXPECT_TRUE(Near(shot->Pixel(51, 441), RED));
  EXPECT_TRUE(Near(shot->Pixel(148, 488), RED));
  EXPECT_TRUE(Near(shot->Pixel(48, 465), BACKGROUND));
  EXPECT_TRUE(Near(shot->Pixel(152, 465), BACKGROUND));
  EXPECT_TRUE(Near(shot->Pixel(100, 437), BACKGROUND));
  EXPECT_TRUE(Near(shot->Pixel(100, 492), BACKGROUND));
  // Not mirrored to the top of the picture.
  EXPECT_TRUE(Near(shot->Pixel(100, 75), BACKGROUND));
}

// A textured quad under rotation and mirroring: each quadrant of the picture must end up where
// the transform puts it. Small and large pictures take different paths through the renderer.
TEST_F(EngineDraw, TexturedQuadFollowsRotationAndMirroring) {
  struct Case {
    const char* name;
    int size;
    float rotation;
    Vec2 scale;
    // Canvas offsets from the quad's centre where the red, green, blue and white quadrants land.
    Vec2 red, green, blue, white;
  };
  const float d = 70.7f;  // 100 units along a diagonal
  const Case cases[] = {
      {"upright", 2, 0, {1, 1}, {-50, -50}, {50, -50}, {-50, 50}, {50, 50}},
      {"rotated45", 2, 45, {1, 1}, {0, -d}, {d, 0}, {-d, 0}, {0, d}},
      {"rotated90", 2, 90, {1, 1}, {50, -50}, {50, 50}, {-50, -50}, {-50, 50}},
      {"mirroredX", 2, 0, {-1, 1}, {50, -50}, {-50, -50}, {50, 50}, {-50, 50}},
      {"mirroredY", 2, 0, {1, -1}, {-50, 50}, {50, 50}, {-50, -50}, {50, -50}},
      {"largeUpright", 128, 0, {1, 1}, {-50, -50}, {50, -50}, {-50, 50}, {50, 50}},
      {"largeRotated45", 128, 45, {1, 1}, {0, -d}, {d, 0}, {-d, 0}, {0, d}},
      {"largeRotated90", 128, 90, {1, 1}, {50, -50}, {50, 50}, {-50, -50}, {-50, 50}},
      {"largeMirroredX", 128, 0, {-1, 1}, {50, -50}, {-50, -50}, {50, 50}, {-50, 50}},
  };
  for (const Case& c : cases) {
    TexturePtr tex = Quadrants(c.size);
    SCOPED_TRACE(c.name);
    Element* e = app.root()->CreateChild(c.name);
    e->sizeDelta = {200, 200};
    e->anchoredPosition = {0, 0};  // centre of the canvas: (960, 540)
    e->localRotation = c.rotation;
    e->localScale = Vec3(c.scale.x, c.scale.y, 1);
    e->AddComponent<Image>()->texture = tex;
    auto shot = Take(std::string("draw_quad_") + c.name);
    ASSERT_TRUE(shot->ok());
    Vec2 centre{960, 540};
    EXPECT_COLOR(*shot, centre.x + c.red.x, centre.y + c.red.y, RED);
    EXPECT_COLOR(*shot, centre.x + c.green.x, centre.y + c.green.y, GREEN);
    EXPECT_COLOR(*shot, centre.x + c.blue.x, centre.y + c.blue.y, BLUE);
    EXPECT_COLOR(*shot, centre.x + c.white.x, centre.y + c.white.y, WHITE);
    if (c.rotation == 45) {
      // The unrotated corner is now outside the diamond.
      EXPECT_COLOR(*shot, centre.x + 95, centre.y + 95, BACKGROUND);
    }
    e->Destroy();
    app.Step();
  }
}

TEST_F(EngineDraw, MaskClipsChildrenToItsRect) {
  Element* mask = Plain(app.root(), "mask", {600, 600, 200, 200}, GREEN)->element();
  mask->AddComponent<Mask>();
  // The child reaches 100 units past the mask on every side.
  Plain(mask, "child", {-100, -100, 400, 400}, RED);
  // A sibling after the mask is not clipped.
  Plain(app.root(), "after", {100, 700, 100, 100}, BLUE);
  auto shot = Take("draw_mask");
  ASSERT_TRUE(shot->ok());
  EXPECT_COLOR(*shot, 700, 700, RED);
  EXPECT_COLOR(*shot, 610, 610, RED);
  EXPECT_COLOR(*shot, 550, 700, BACKGROUND);
  EXPECT_COLOR(*shot, 850, 700, BACKGROUND);
  EXPECT_COLOR(*shot, 700, 850, BACKGROUND);
  EXPECT_COLOR(*shot, 700, 550, BACKGROUND);
  EXPECT_COLOR(*shot, 150, 750, BLUE);
}

TEST_F(EngineDraw, HigherSortingOrderDrawsOverLaterSibling) {
  Element* front = Plain(app.root(), "front", {400, 400, 300, 300}, RED)->element();
  front->AddComponent<Canvas>()->sortingOrder = 5;
  Plain(app.root(), "later", {500, 500, 300, 300}, BLUE);
  auto shot = Take("draw_sorting");
  ASSERT_TRUE(shot->ok());
  EXPECT_COLOR(*shot, 600, 600, RED);   // overlap: the higher layer wins
  EXPECT_COLOR(*shot, 750, 750, BLUE);  // the later sibling still draws where it is alone
  EXPECT_COLOR(*shot, 450, 450, RED);
}

TEST_F(EngineDraw, RoundedRectLeavesItsCornersEmpty) {
  Image* img = Plain(app.root(), "rounded", {400, 400, 400, 200}, GREEN);
  img->cornerRadius = 60;
  auto shot = Take("draw_rounded");
  ASSERT_TRUE(shot->ok());
  EXPECT_COLOR(*shot, 405, 405, BACKGROUND);
  EXPECT_COLOR(*shot, 795, 595, BACKGROUND);
  EXPECT_COLOR(*shot, 405, 595, BACKGROUND);
  EXPECT_COLOR(*shot, 795, 405, BACKGROUND);
  EXPECT_COLOR(*shot, 600, 500, GREEN);
  EXPECT_COLOR(*shot, 404, 500, GREEN);  // straight edges reach the rect
  EXPECT_COLOR(*shot, 600, 596, GREEN);
  EXPECT_COLOR(*shot, 430, 430, GREEN);  // inside the arc
}

// A half fill must cut the picture, not squash it: the right edge of the left half still shows
// the left column of the texture.
TEST_F(EngineDraw, FillCutsGeometryAndUv) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    bool fromEnd;
    Vec2 drawn;     // offset from the centre that shows...
    Color32 color;  // ...this quadrant colour
    Vec2 empty;     // offset that is left empty
  };
  const Case cases[] = {
      {"left", Image::FillMethod::Horizontal, false, {-10, -50}, RED, {50, -50}},
      {"right", Image::FillMethod::Horizontal, true, {10, 50}, WHITE, {-50, 50}},
      {"bottom", Image::FillMethod::Vertical, false, {50, -10}, GREEN, {50, 50}},
      {"top", Image::FillMethod::Vertical, true, {-50, 10}, BLUE, {-50, -50}},
  };
  TexturePtr tex = Quadrants();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* e = app.root()->CreateChild(c.name);
    e->sizeDelta = {200, 200};
    Image* img = e->AddComponent<Image>();
    img->texture = tex;
    img->fillAmount = 0.5f;
    img->fillMethod = c.method;
    img->fillFromEnd = c.fromEnd;
    auto shot = Take(std::string("draw_fill_") + c.name);
    ASSERT_TRUE(shot->ok());
    EXPECT_COLOR(*shot, 960 + c.drawn.x, 540 + c.drawn.y, c.color);
    EXPECT_COLOR(*shot, 960 + c.empty.x, 540 + c.empty.y, BACKGROUND);
    e->Destroy();
    app.Step();
  }
}

TEST_F(EngineDraw, PreserveAspectCentresThePicture) {
  auto wide = Texture::Create(4, 2, RED);
  wide->Apply();
  Element* e = Box(app.root(), "wide", {400, 400, 400, 400});
  Image* img = e->AddComponent<Image>();
  img->texture = wide;
  img->preserveAspect = true;
  auto shot = Take("draw_aspect");
  ASSERT_TRUE(shot->ok());
  // 400 x 200 centred in 400 x 400: rows 500..700.
  EXPECT_COLOR(*shot, 600, 600, RED);
  EXPECT_COLOR(*shot, 405, 505, RED);
  EXPECT_COLOR(*shot, 600, 480, BACKGROUND);
  EXPECT_COLOR(*shot, 600, 720, BACKGROUND);
}

TEST_F(EngineDraw, ShadowAndOutlineDrawBehindTheGraphic) {
  Image* shadowed = Plain(app.root(), "shadowed", {200, 600, 200, 200}, RED);
  Shadow* shadow = shadowed->element()->AddComponent<Shadow>();
  shadow->effectColor = BLUE;
  shadow->effectDistance = {20, -20};
  Image* outlined = Plain(app.root(), "outlined", {800, 600, 200, 200}, RED);
  Outline* outline = outlined->element()->AddComponent<Outline>();
  outline->effectColor = GREEN;
  outline->effectDistance = {10, -10};
  // A textured graphic's shadow keeps the picture's shape (transparent pixels stay empty).
  auto half = Texture::Create(2, 1, Color32::Clear());
  half->SetPixel(0, 0, WHITE);
  half->Apply();
  Image* pic = Box(app.root(), "pic", {1300, 600, 200, 200})->AddComponent<Image>();
  pic->texture = half;
  Shadow* picShadow = pic->element()->AddComponent<Shadow>();
  picShadow->effectColor = Color32::Black();
  picShadow->effectDistance = {40, -40};
  auto shot = Take("draw_effects");
  ASSERT_TRUE(shot->ok());
  EXPECT_COLOR(*shot, 300, 700, RED);         // graphic over its shadow
  EXPECT_COLOR(*shot, 410, 590, BLUE);        // shadow sticks out lower right
  EXPECT_COLOR(*shot, 190, 810, BACKGROUND);  // not upper left
  EXPECT_COLOR(*shot, 900, 700, RED);
  EXPECT_COLOR(*shot, 805, 805, GREEN);  // outline on every side
  EXPECT_COLOR(*shot, 995, 595, GREEN);
  EXPECT_COLOR(*shot, 795, 595, GREEN);
  EXPECT_COLOR(*shot, 1005, 805, GREEN);
  EXPECT_COLOR(*shot, 1350, 700, WHITE);
  EXPECT_COLOR(*shot, 1420, 580, Color32::Black());  // shadow of the opaque half
  EXPECT_COLOR(*shot, 1530, 700, BACKGROUND);        // the clear half casts none
}

// The canvas fills the window: the reference size just fits, the other axis grows.
TEST(EngineDrawCanvas, GrowsAlongOneAxisToTheWindowsShape) {
  struct Case {
    int width, height;
    Vec2 canvas;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}}, {960, 540, {1920, 1080}}, {1024, 768, {1920, 1440}},
      {2340, 1080, {2340, 1080}}, {1080, 1920, {1920, 3413.333f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EngineOptions options = HeadlessApp::DefaultOptions();
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    HeadlessApp app(options);
    EXPECT_NEAR(app.engine().CanvasSize().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(app.engine().CanvasSize().y, c.canvas.y, 0.01f);
    EXPECT_NEAR(app.root()->size().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(app.root()->size().y, c.canvas.y, 0.01f);
  }
}

TEST(EngineDrawCanvas, FillsTheWindowToItsCornersAndFollowsAResize) {
  EngineOptions options = HeadlessApp::DefaultOptions();
  options.windowWidth = 1000;  // wider than 16:9: the canvas is 2400 x 1080
  options.windowHeight = 450;
  HeadlessApp app(options);
  app.engine().SetClearColors(Color32::Black(), BACKGROUND);
  Plain(app.root(), "corner", {0, 0, 100, 100}, RED);
  Element* topRight = Plain(app.root(), "topRight", {0, 0, 100, 100}, GREEN)->element();
  topRight->SetAnchorsAndPivot({1, 1});
  topRight->anchoredPosition = {0, 0};
  std::string path = testing_support::ShotPath("draw_canvas_wide.png");
  ASSERT_TRUE(app.Screenshot(path));
  {
    Shot shot(path);
    ASSERT_TRUE(shot.ok());
    // Scale 450 / 1080: no margin at either side.
    EXPECT_TRUE(Near(shot.Pixel(2, 448), RED));     // lower-left corner of the window
    EXPECT_TRUE(Near(shot.Pixel(997, 2), GREEN));   // upper-right corner
    EXPECT_TRUE(Near(shot.Pixel(500, 225), BACKGROUND));
  }

  // Turned to 4:3: the canvas grows upwards, the corners follow.
  app.Resize(800, 600);
  EXPECT_NEAR(app.engine().CanvasSize().x, 1920, 0.01f);
  EXPECT_NEAR(app.engine().CanvasSize().y, 1440, 0.01f);
  EXPECT_NEAR(topRight->WorldRect().xMax(), 1920, 0.01f);
  EXPECT_NEAR(topRight->WorldRect().yMax(), 1440, 0.01f);
  ASSERT_TRUE(app.Screenshot(path));
  Shot shot(path);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width(), 800);
  EXPECT_TRUE(Near(shot.Pixel(2, 597), RED));
  EXPECT_TRUE(Near(shot.Pixel(797, 2), GREEN));
}

// --- text ---------------------------------------------------------------------

struct InkBounds {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int count = 0;
};

// Bright pixels (text is drawn white on the dark background) in a pixel window.
InkBounds Ink(const Shot& shot, int x0, int y0, int x1, int y1) {
  InkBounds b;
  for (int y = std::max(0, y0); y < std::min(shot.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(shot.width(), x1); ++x) {
      Color32 c = shot.Pixel(x, y);
      if (c.r + c.g + c.b > 300) {
        ++b.count;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
    }
  return b;
}

Text* MakeText(Element* parent, const std::string& name, Rect r, const std::string& s, float size) {
  Text* t = Box(parent, name, r)->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = WHITE;
  return t;
}

TEST_F(EngineDraw, TextFitToBoxShrinksLongTextAndKeepsShortText) {
  Text* longText = MakeText(app.root(), "long", {100, 100, 300, 80},
                            "A very long sentence that cannot possibly fit in this small box", 60);
  longText->fitToBox = true;
  longText->minFontSize = 8;
  Text* shortText = MakeText(app.root(), "short", {100, 300, 300, 120}, "Hi", 60);
  shortText->fitToBox = true;

  float fitted = longText->FittedFontSize();
  EXPECT_LT(fitted, 60);
  EXPECT_GE(fitted, 8);
  Vec2 size = longText->PreferredSize();
  EXPECT_GT(size.x, 0);
  EXPECT_LE(size.x, 300.5f);
  EXPECT_LE(size.y, 80.5f);
  EXPECT_FLOAT_EQ(shortText->FittedFontSize(), 60);

  // Without fitting the long text wraps into more lines than the box holds.
  longText->fitToBox = false;
  EXPECT_FLOAT_EQ(longText->FittedFontSize(), 60);
  EXPECT_GT(longText->PreferredSize().y, 80);

  // A single word too wide for the box shrinks too, even though wrapping cannot help.
  Text* word = MakeText(app.root(), "word", {100, 500, 200, 200}, "Supercalifragilistic", 60);
  word->fitToBox = true;
  EXPECT_LT(word->FittedFontSize(), 60);
  EXPECT_LE(word->PreferredSize().x, 200.5f);
}

TEST_F(EngineDraw, AnEllipsizedTextStopsShrinkingAtItsSmallestSizeAndIsCut) {
  Text* t = MakeText(app.root(), "cut", {100, 100, 300, 160}, "One two three four five six seven eight nine ten", 60);
  t->fitToBox = true;
  t->minFontSize = 40;
  t->ellipsize = true;
  EXPECT_FLOAT_EQ(t->FittedFontSize(), 40);
  const std::string shown = t->Shown();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
  EXPECT_EQ(t->text.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  EXPECT_LE(t->PreferredSize().y, 160.5f);
  // What fits is shown whole.
  t->text = "One two";
  EXPECT_EQ(t->Shown(), "One two");
  // Without ellipsize the text is never cut.
  t->text = "One two three four five six seven eight nine ten";
  t->ellipsize = false;
  EXPECT_EQ(t->Shown(), t->text);
}

TEST_F(EngineDraw, TextDrawsInsideItsRectOnly) {
  MakeText(app.root(), "hello", {400, 400, 600, 200}, "Hello", 80);
  auto shot = Take("draw_text");
  ASSERT_TRUE(shot->ok());
  // Rect in pixels: x 200..500, y 240..340.
  InkBounds inside = Ink(*shot, 200, 240, 500, 340);
  EXPECT_GT(inside.count, 100);
  InkBounds all = Ink(*shot, 0, 0, 960, 540);
  EXPECT_EQ(all.count, inside.count);
}

TEST_F(EngineDraw, TextAlignmentPlacesTheTextInItsRect) {
  struct Case {
    TextAlign align;
    int h;  // 0 left, 1 centre, 2 right
    int v;  // 0 upper, 1 middle, 2 lower
  };
  const Case cases[] = {
      {TextAlign::UpperLeft, 0, 0},   {TextAlign::MiddleCenter, 1, 1}, {TextAlign::LowerRight, 2, 2},
      {TextAlign::MiddleLeft, 0, 1},  {TextAlign::UpperRight, 2, 0},   {TextAlign::LowerCenter, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    Text* t = MakeText(app.root(), "aligned", {400, 300, 1000, 500}, "Mm", 80);
    t->alignment = c.align;
    auto shot = Take("draw_text_align");
    ASSERT_TRUE(shot->ok());
    // Rect in pixels: x 200..700, y 140..390.
    InkBounds b = Ink(*shot, 0, 0, 960, 540);
    ASSERT_GT(b.count, 0);
    int left = b.minX - 200, right = 700 - b.maxX, top = b.minY - 140, bottom = 390 - b.maxY;
    EXPECT_GE(left, 0);
    EXPECT_GE(right, 0);
    EXPECT_GE(top, 0);
    EXPECT_GE(bottom, 0);
    if (c.h == 0) {
      EXPECT_LT(left, 10);
    }
    if (c.h == 1) {
      EXPECT_NEAR(left, right, 6);
    }
    if (c.h == 2) {
      EXPECT_LT(right, 10);
    }
    // Vertical placement goes by the line box, so allow for the font's ascent and descent.
    if (c.v == 0) {
      EXPECT_LT(top, 26);
    }
    if (c.v == 1) {
      EXPECT_NEAR(top, bottom, 16);
    }
    if (c.v == 2) {
      EXPECT_LT(bottom, 26);
    }
    t->element()->Destroy();
    app.Step();
  }
}

TEST_F(EngineDraw, WrappedTextBreaksIntoLinesWithinTheWidth) {
  Text* t = MakeText(app.root(), "wrapped", {400, 200, 400, 600}, "one two three four five six", 60);
  t->alignment = TextAlign::UpperLeft;
  Vec2 wrapped = t->PreferredSize();
  EXPECT_LE(wrapped.x, 400.5f);
  EXPECT_GT(wrapped.y, 60 * 2);  // several lines
  t->wrap = false;
  Vec2 oneLine = t->PreferredSize();
  EXPECT_GT(oneLine.x, 400);
  EXPECT_LT(oneLine.y, wrapped.y);
  t->wrap = true;
  auto shot = Take("draw_text_wrap");
  ASSERT_TRUE(shot->ok());
  InkBounds b = Ink(*shot, 0, 0, 960, 540);
  EXPECT_GE(b.minX, 200);
  EXPECT_LE(b.maxX, 400);
}

TEST_F(EngineDraw, TextTakesItsColourAndRotation) {
  Text* t = MakeText(app.root(), "rotated", {0, 0, 600, 200}, "IIIIIIII", 100);
  t->color = RED;
  t->element()->SetAnchorsAndPivot({0.5f, 0.5f});
  t->element()->anchoredPosition = {0, 0};
  t->element()->localRotation = 90;
  auto shot = Take("draw_text_rotated");
  ASSERT_TRUE(shot->ok());
  int reddish = 0, tall = 0;
  InkBounds b;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      Color32 c = shot->Pixel(x, y);
      if (c.r > 150 && c.g < 80 && c.b < 80) {
        ++reddish;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
    }
  ASSERT_GT(reddish, 50);
  tall = b.maxY - b.minY;
  // The line of I's now runs up the screen.
  EXPECT_GT(tall, 2 * (b.maxX - b.minX));
}

TEST_F(EngineDraw, EmptyTextMeasuresAndDrawsNothing) {
  Text* t = MakeText(app.root(), "empty", {400, 400, 600, 200}, "", 80);
  t->fitToBox = true;
  EXPECT_EQ(t->PreferredSize(), Vec2(0, 0));
  auto shot = Take("draw_text_empty");
  ASSERT_TRUE(shot->ok());
  EXPECT_EQ(Ink(*shot, 0, 0, 960, 540).count, 0);
}

}  // namespace

// Rendered text pictures stay within their budget: scrolling past one long label after another,
// the ones drawn longest ago are dropped, the one on screen is kept.
TEST(EngineTextPictures, ScrollingPastManyLabelsKeepsTheRecentOnesWithinTheBudget) {
  HeadlessApp app;
  Element* view = app.root()->CreateChild("view");
  view->sizeDelta = {1920, 1080};
  view->AddComponent<Mask>();
  Element* row = view->CreateChild("row");
  row->sizeDelta = {0, 0};
  constexpr int LABELS = 6;
  constexpr float STEP = 5000;
  for (int i = 0; i < LABELS; ++i) {
    Element* e = row->CreateChild("label");
    e->anchoredPosition = {i * STEP, 0};
    e->sizeDelta = {4800, 320};
    auto* t = e->AddComponent<Text>();
    t->text = "Once upon a time a little dragon found label " + std::to_string(i);
    t->fontSize = 400;
    t->wrap = false;
  }
  const size_t start = Text::TextureBytes();
  size_t rendered = 0;  // every picture's size, added up
  for (int i = 0; i < LABELS; ++i) {
    row->anchoredPosition = {-i * STEP, 0};
    const size_t before = Text::TextureBytes();
    app.engine().Draw();
    const size_t after = Text::TextureBytes();
    rendered += after > before ? after - before : 0;
    EXPECT_LE(after - start, Text::PICTURE_BUDGET_BYTES) << i;
  }
  EXPECT_GT(rendered, Text::PICTURE_BUDGET_BYTES);  // so some had to go
  // The label on screen kept its picture: drawing it again renders nothing.
  const size_t held = Text::TextureBytes();
  app.engine().Draw();
  EXPECT_EQ(Text::TextureBytes(), held);
}
