#include "films/FilmStage.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "playback/StoryPlayer.h"

namespace films {

namespace {

// The reference screen, 16:9.
constexpr float REFERENCE_WIDTH = 1920, REFERENCE_HEIGHT = 1080;
// A whole story's run: the curtains, the countdown and the title before the first scene; "The
// End" and the closing after the last.
constexpr float INTRO_SECONDS = 4.75f;
constexpr float OUTRO_SECONDS = 2.75f;
constexpr float SCENE_GUESS = 10;

}  // namespace

FilmStage::FilmStage(const engine::Prefab& playerTemplate, data::StoryPtr story, int width)
    : m_story(std::move(story)),
      m_width(std::max(2, width)),
      m_height(std::max(2, int(std::lround(float(m_width) * REFERENCE_HEIGHT / REFERENCE_WIDTH)))) {
  engine::EngineOptions options;
  options.nested = true;
  options.windowWidth = m_width;
  options.windowHeight = m_height;
  options.canvasSize = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
  options.drawEveryFrame = false;
  // A tablet's density at any size, whatever the display: the film looks the same everywhere.
  options.displayDpi = engine::DP_PER_INCH * engine::FALLBACK_UNITS_PER_DP * float(m_width) / REFERENCE_WIDTH;
  m_engine = std::make_unique<engine::Engine>(options);
  engine::Engine::Use use(*m_engine);
  // The app's own player stays the screen type's one live instance.
  playback::StoryPlayer* appPlayer = playback::StoryPlayer::Instance;
  m_player = playerTemplate.InstantiateAs<playback::StoryPlayer>(m_engine->Root());
  playback::StoryPlayer::Instance = appPlayer;
  if (m_player) m_player->PlayOffStage(m_story);
}

FilmStage::~FilmStage() {
  engine::Engine::Use use(*m_engine);
  m_engine.reset();
}

bool FilmStage::Next() {
  if (m_ended || !m_player) return false;
  engine::Engine::Use use(*m_engine);
  if (m_player->Ended() || float(m_frames) * FRAME_TIME >= MAX_SECONDS) {
    m_ended = true;
    return false;
  }
  m_engine->Tick(FRAME_TIME);
  m_engine->Draw();
  m_engine->renderer().ReadPixels(m_pixels);
  ++m_frames;
  FollowScene();
  return true;
}

float FilmStage::Progress() const {
  if (m_ended || (m_player && m_player->Ended())) return 1;
  if (!m_story) return 0;
  // The run's length is known but for its scenes', which nobody knows ahead: each counts as
  // SCENE_GUESS seconds, and within one the bar comes ever nearer its end.
  const float scenes = float(m_story->scenes.size());
  const float total = INTRO_SECONDS + SCENE_GUESS * scenes + OUTRO_SECONDS;
  const float seconds = float(m_frames) * FRAME_TIME;
  if (m_sceneIndex < 0) return std::min(seconds, INTRO_SECONDS) / total;
  const float inScene = float(m_frames - m_sceneStart) * FRAME_TIME;
  const float within = inScene / (inScene + SCENE_GUESS * 0.5f);
  return (INTRO_SECONDS + SCENE_GUESS * (float(m_sceneIndex) + within)) / total;
}

void FilmStage::FollowScene() {
  const data::SceneData* scene = m_player ? m_player->CurrentScene().get() : nullptr;
  if (scene == m_scene || !m_story) return;
  m_scene = scene;
  m_sceneStart = m_frames;
  m_sceneIndex = -1;
  for (size_t i = 0; scene && i < m_story->scenes.size(); ++i)
    if (m_story->scenes[i] == scene->guid) m_sceneIndex = int(i);
}

}  // namespace films
