#include "content/StoryPlayerTemplate.h"

#include <algorithm>
#include <cmath>

#include "content/EmoteArt.h"
#include "content/IconArt.h"
#include "content/ReadAloudSwitch.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "draw/TileCanvas.h"
#include "engine/Graphic.h"
#include "films/FilmMenu.h"
#include "engine/Image.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "playback/CharacterToken.h"
#include "playback/EmoteToken.h"
#include "playback/StoryPlayer.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::TexturePtr;
using engine::Vec2;
namespace T = Theme;

namespace {

// 169 picture pixels at 6 units each: every pixel of the art lands on whole screen pixels at
// the reference size.
constexpr float STAGE_SIDE = 1014;
constexpr float STAGE_BOTTOM = 10;
constexpr float FRAME_WIDTH = 8;
constexpr float VALANCE_BOTTOM = STAGE_BOTTOM + STAGE_SIDE + FRAME_WIDTH;
// The theatre (stage, frame, curtains, valance) is drawn at one scale, the largest at which its
// reference height and the stage with room for the back button beside it fit the screen; wider
// screens show more of the walls and curtains at the sides.
constexpr engine::Vec2 THEATRE_NEEDS{STAGE_SIDE + 2 * FRAME_WIDTH + 2 * 200, T::CANVAS_HEIGHT};
// The valance picture is 20 pixels high, the lowest 4 its tassels: its solid hem ends at the
// top of the frame and only the tassels hang in front of it. It is wider than any screen.
constexpr float VALANCE_HEIGHT = (T::CANVAS_HEIGHT - VALANCE_BOTTOM) * 20.0f / 16.0f;
constexpr float VALANCE_WIDTH = 3200;
// Each curtain reaches from the middle past the screen's edge when closed, on screens up to
// 2.4 times as wide as high; open (inner edge at +-560 from the middle) they hang at the sides
// of the stage.
constexpr float CURTAIN_WIDTH = 1300;
constexpr float CURTAIN_UNITS_PER_PIXEL = 5;

constexpr float BUBBLE_EDGE = 4;
constexpr float BUBBLE_CORNER = 34;

Color32 Shade(Color32 c, float f) {
  auto s = [f](uint8_t v) { return uint8_t(std::clamp(float(v) * f, 0.0f, 255.0f)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// One curtain half: velvet tiled to the curtain's size, the gold hem along the bottom and the
// folds darkening towards the inner edge, so the two halves read as separate drapes where they
// meet. `innerRight`: the inner edge is the texture's right side (the left curtain).
TexturePtr CurtainPicture(bool innerRight) {
  const TexturePtr& fabric = CurtainFabric();
  const TexturePtr& trim = CurtainTrim();
  const int w = int(CURTAIN_WIDTH / CURTAIN_UNITS_PER_PIXEL);
  const int h = int(T::CANVAS_HEIGHT / CURTAIN_UNITS_PER_PIXEL);
  auto picture = engine::Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int fromInner = innerRight ? w - 1 - x : x;
      // Tiles start at the inner edge so the first fold there is whole.
      int fx = fromInner % fabric->width();
      if (innerRight) fx = fabric->width() - 1 - fx;
      Color32 c;
      if (y < trim->height())
        c = trim->GetPixel(fx % trim->width(), y);
      else
        c = fabric->GetPixel(fx, y % fabric->height());
      if (fromInner < 6 && c.a > 0) c = Shade(c, 0.62f + 0.06f * float(fromInner));
      picture->SetPixel(x, y, c);
    }
  }
  picture->Apply();
  return picture;
}

// The valance: velvet folds across the top with the gold hem and tassels hanging below.
TexturePtr ValancePicture() {
  const TexturePtr& fabric = CurtainFabric();
  const TexturePtr& trim = CurtainTrim();
  const int w = int(VALANCE_WIDTH / CURTAIN_UNITS_PER_PIXEL);
  const int h = 20;
  auto picture = engine::Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color32 c = y < trim->height() ? trim->GetPixel(x % trim->width(), y)
                                     : fabric->GetPixel(x % fabric->width(), y % fabric->height());
      // Swags: every 48 pixels the fabric hangs a little lower in the middle.
      int phase = x % 48;
      float sag = 3.0f * std::sin(float(phase) / 48.0f * 3.14159265f);
      if (y >= trim->height() && float(y) < float(trim->height()) + 3.0f - sag) c = Shade(c, 0.7f);
      picture->SetPixel(x, y, c);
    }
  }
  picture->Apply();
  return picture;
}

// The tail of a speech bubble: a white wedge with a dark edge, wide at its root (the left
// side, hidden under the bubble) and pointed at the speaker.
TexturePtr TailPicture() {
  static const TexturePtr picture = [] {
    // Drawn at twice the pixel size it shows at: rotated pictures this large are mapped
    // smoothly by every renderer backend.
    const int w = 80, h = 32;
    auto t = engine::Texture::Create(w, h);
    // Full width under the bubble, then a wedge over the part that shows.
    const int taperFrom = 44;
    for (int x = 0; x < w; ++x) {
      float half = x < taperFrom ? 13.0f : 13.0f * float(w - x) / float(w - taperFrom) + 1.0f;
      for (int y = 0; y < h; ++y) {
        float dy = std::fabs(float(y) + 0.5f - 16.0f);
        if (dy > half) continue;
        bool edge = dy > half - 3.2f || x >= w - 2;
        t->SetPixel(x, y, edge ? T::BUBBLE_LINE : T::BUBBLE);
      }
    }
    t->Apply();
    return t;
  }();
  return picture;
}

engine::Element* AddBackButton(Element* root, playback::StoryPlayer* player) {
  const float side = ui::FingerSide(T::BUTTON_HEIGHT);
  auto* back = ui::IconButton(root, "BackButton", IconId::Back, T::BACKDROP, side);
  ui::Place(back->element(), {0, 1}, {120, -150}, {side, side});
  back->element()->pivot = {0.5f, 0.5f};
  back->onClick.AddListener([player] { player->OnBackPressed(); });
  return back->element();
}

// "Make a film", under "The End" while it shows, over the closing curtains.
constexpr float FILM_BUTTON = 280;
constexpr float FILM_BUTTON_BOTTOM = 50;

engine::Element* AddFilmButton(Element* root, playback::StoryPlayer* player) {
  const float side = ui::FingerSide(FILM_BUTTON);
  auto* film = ui::BigButton(root, "FilmButton", IconId::Film, "Make a film", T::FILM, {side, side});
  ui::Place(film->element(), {0.5f, 0}, {0, FILM_BUTTON_BOTTOM}, {side, side});
  film->onClick.AddListener([player] { player->MakeFilm(); });
  player->filmAction = [](const data::StoryPtr& story) { films::FilmMenu::Offer(story); };
  return film->element();
}

// The switch that reads the bubbles aloud faces the back button.
engine::Toggle* AddReadAloudSwitch(Element* root, playback::StoryPlayer* player, Element** off) {
  const float side = ui::FingerSide(T::BUTTON_HEIGHT);
  engine::Toggle* toggle = ReadAloudSwitch(root, "ReadAloudToggle", T::BACKDROP, side, off);
  ui::Place(toggle->element(), {1, 1}, {-120, -150}, {side, side});
  toggle->element()->pivot = {0.5f, 0.5f};
  toggle->onValueChanged.AddListener([player](bool on) { player->SetReadAloud(on); });
  return toggle;
}

}  // namespace

engine::Prefab CharacterTokenPrefab() {
  return engine::Prefab::Of<playback::CharacterToken>([] {
    auto e = std::make_unique<Element>("CharacterToken");
    e->SetAnchorsAndPivot({0, 0});
    e->pivot = {0.5f, 0.5f};
    ui::Decor(e.get())->texture = engine::EmptyPicture();
    e->AddComponent<playback::CharacterToken>();
    return e;
  });
}

engine::Prefab SpeechBubblePrefab() {
  return engine::Prefab::Of<void>([] {
    auto e = std::make_unique<Element>("SpeechBubble");
    e->SetAnchorsAndPivot({0, 0});
    e->pivot = {0.5f, 0.5f};
    e->sizeDelta = {400, 160};

    // Behind the box: the box covers the tail's root, so only the point shows.
    Element* tail = e->CreateChild("Tail");
    tail->SetAnchorsAndPivot({0.5f, 0.5f});
    tail->pivot = {0, 0.5f};
    tail->sizeDelta = {0, 44};
    ui::Decor(tail)->texture = TailPicture();

    // The dark edge is a slightly larger rounded box behind the white one: two fills instead
    // of the five an outline effect would draw.
    Element* border = e->CreateChild("Border");
    border->Stretch(-BUBBLE_EDGE, -BUBBLE_EDGE, -BUBBLE_EDGE, -BUBBLE_EDGE);
    ui::Decor(border, T::BUBBLE_LINE, BUBBLE_CORNER + BUBBLE_EDGE);
    ui::AddShadow(border, {0, -8}, T::BUBBLE_SHADOW);

    Element* box = e->CreateChild("Box");
    box->Stretch();
    ui::Decor(box, T::BUBBLE, BUBBLE_CORNER);

    Element* label = box->CreateChild("Text");
    label->Stretch(22, 14, 22, 14);
    auto* text = ui::Decor<engine::Text>(label);
    text->fontSize = T::FONT_BUBBLE;
    text->minFontSize = T::FONT_BUBBLE_MIN;
    text->fitToBox = true;
    text->bold = true;
    text->color = T::TEXT;
    return e;
  });
}

namespace {
// The round badge an emote and the ear share, with its tail; returns the picture inside.
engine::Image* EmoteBadge(Element* e) {
  e->SetAnchorsAndPivot({0, 0});
  e->pivot = {0.5f, 0.5f};
  e->sizeDelta = {72, 72};

  Element* tail = e->CreateChild("Tail");
  tail->SetAnchorsAndPivot({0.5f, 0.5f});
  tail->pivot = {0, 0.5f};
  tail->sizeDelta = {0, 26};
  ui::Decor(tail)->texture = TailPicture();

  Element* ring = e->CreateChild("Ring");
  ring->Stretch(-BUBBLE_EDGE, -BUBBLE_EDGE, -BUBBLE_EDGE, -BUBBLE_EDGE);
  ui::Decor(ring, T::BUBBLE_LINE, 999);  // as round as the size allows

  Element* badge = e->CreateChild("Badge");
  badge->Stretch();
  ui::Decor(badge, T::BUBBLE, 999);

  Element* picture = badge->CreateChild("Emoji");
  picture->Stretch(9, 9, 9, 9);
  auto* emoji = ui::Decor(picture);
  emoji->preserveAspect = true;
  return emoji;
}
}  // namespace

engine::Prefab EmotePrefab() {
  return engine::Prefab::Of<playback::EmoteToken>([] {
    auto e = std::make_unique<Element>("Emote");
    engine::Image* emoji = EmoteBadge(e.get());
    auto* token = e->AddComponent<playback::EmoteToken>();
    token->emojis = EmotePictures();
    token->emojiImage = emoji;
    return e;
  });
}

engine::Prefab ListeningPrefab() {
  return engine::Prefab::Of<void>([] {
    auto e = std::make_unique<Element>("Listening");
    EmoteBadge(e.get())->texture = ListeningPicture();
    return e;
  });
}

engine::Prefab StoryPlayerPrefab() {
  return engine::Prefab::Of<playback::StoryPlayer>([] {
    auto root = ui::ScreenRoot("StoryPlayer", 0);
    auto* player = root->AddComponent<playback::StoryPlayer>();
    // Kept between runs; each run clears the stage before it places anything.
    player->DestroyWhenClosed = false;
    player->DisableMenusUnderneath = true;
    auto* sound = root->AddComponent<engine::SoundPlayer>();

    // The theatre's walls; they take taps so nothing reaches the screen beneath.
    auto* walls = ui::Backdrop(root.get(), T::BACKDROP_DARK);
    walls->element()->name = "Surroundings";

    Element* theatre = root->CreateChild("Theatre");
    ui::ScaleToFit(theatre, THEATRE_NEEDS);

    // The proscenium: a gold frame just outside the stage, made of four bars (a filled
    // rectangle behind the stage would be drawn in full and then covered).
    Element* frame = theatre->CreateChild("StageFrame");
    ui::Place(frame, {0.5f, 0}, {0, STAGE_BOTTOM - FRAME_WIDTH},
              {STAGE_SIDE + 2 * FRAME_WIDTH, STAGE_SIDE + 2 * FRAME_WIDTH});
    ui::FrameBars(frame, FRAME_WIDTH, T::STAGE_GOLD, T::STAGE_GOLD_DARK, 1.5f);

    // The stage: pivot at its lower-left corner, so a child's position is a stage position.
    Element* stage = theatre->CreateChild("Stage");
    stage->SetAnchorsAndPivot({0.5f, 0});
    stage->pivot = {0, 0};
    stage->anchoredPosition = {-STAGE_SIDE * 0.5f, STAGE_BOTTOM};
    stage->sizeDelta = {STAGE_SIDE, STAGE_SIDE};
    ui::Decor(stage, Color32::White());  // the sky, coloured by each scene's background
    Element* pictureElement = stage->CreateChild("Picture");
    pictureElement->Stretch();
    auto* picture = ui::Decor<engine::RawImage>(pictureElement);
    auto* canvas = stage->AddComponent<draw::TileCanvas>(13, 13);
    canvas->canvasImage = picture;

    // The cover over the stage, under the curtains; the intro text shows only with it.
    Element* cover = theatre->CreateChild("Cover");
    ui::Place(cover, {0.5f, 0}, {0, STAGE_BOTTOM}, {STAGE_SIDE, STAGE_SIDE});
    cover->pivot = {0.5f, 0};
    auto* fade = ui::Decor(cover, T::STAGE_COVER);
    Element* introElement = cover->CreateChild("IntroText");
    introElement->Stretch(60, 60, 60, 60);
    auto* intro = ui::Decor<engine::Text>(introElement);
    intro->text = "";
    intro->fontSize = T::FONT_INTRO;
    intro->minFontSize = T::FONT_INTRO_MIN;
    intro->fitToBox = true;
    intro->bold = true;
    intro->color = T::TEXT_LIGHT;
    auto* introOutline = introElement->AddComponent<engine::Outline>();
    introOutline->effectColor = T::INTRO_OUTLINE;
    introOutline->effectDistance = {5, -5};
    auto* introShadow = introElement->AddComponent<engine::Shadow>();
    introShadow->effectColor = T::INTRO_SHADOW;
    introShadow->effectDistance = {0, -14};

    // The curtains, anchored at the middle of the screen with their inner edges at the pivot:
    // anchored x 0 closed, +-560 open.
    Element* curtains = theatre->CreateChild("Curtains");
    curtains->Stretch();
    Element* curtainHalves[2] = {};
    for (int side = 0; side < 2; ++side) {
      bool left = side == 0;
      Element* curtain = curtains->CreateChild(left ? "LeftCurtain" : "RightCurtain");
      curtain->SetAnchors({0.5f, 0}, {0.5f, 1});
      curtain->pivot = {left ? 1.0f : 0.0f, 0.5f};
      curtain->sizeDelta = {CURTAIN_WIDTH, 0};
      curtain->anchoredPosition = {0, 0};
      ui::Decor(curtain)->texture = CurtainPicture(left);
      curtainHalves[side] = curtain;
    }

    Element* valance = theatre->CreateChild("Valance");
    valance->SetAnchorsAndPivot({0.5f, 1});
    valance->sizeDelta = {VALANCE_WIDTH, VALANCE_HEIGHT};
    ui::Decor(valance)->texture = ValancePicture();
    auto* valanceShadow = valance->AddComponent<engine::Shadow>();
    valanceShadow->effectColor = T::VALANCE_SHADOW;
    valanceShadow->effectDistance = {0, -10};

    Element* back = AddBackButton(root.get(), player);
    Element* film = AddFilmButton(root.get(), player);
    Element* readAloudOff = nullptr;
    engine::Toggle* readAloud = AddReadAloudSwitch(root.get(), player, &readAloudOff);

    player->Bind({.background = canvas,
                  .characterTemplate = CharacterTokenPrefab(),
                  .textTemplate = SpeechBubblePrefab(),
                  .emoteTemplate = EmotePrefab(),
                  .listeningTemplate = ListeningPrefab(),
                  .introText = intro,
                  .fade = fade,
                  .audioSource = sound,
                  .leftCurtain = curtainHalves[0],
                  .rightCurtain = curtainHalves[1],
                  .backButton = back,
                  .filmButton = film,
                  .readAloudToggle = readAloud,
                  .readAloudOff = readAloudOff});
    return root;
  });
}

}  // namespace content
