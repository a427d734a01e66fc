#pragma once
// A story's playback filmed: the whole run (curtains, countdown, title, every scene, "The End",
// the curtains closing) on a player of its own, in an engine of its own beside the app's,
// stepped on the film's fixed clock and drawn offscreen frame by frame. The player's steps
// depend on nothing but the clock and the story, so the same story always gives the same
// frames.
#include <memory>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Color.h"
#include "engine/Prefab.h"

namespace engine {
class Engine;
}
namespace playback {
class StoryPlayer;
}

namespace films {

// The film's clock: 20 frames a second, 5 hundredths each (a GIF counts time in hundredths).
inline constexpr int FRAMES_PER_SECOND = 20;
inline constexpr float FRAME_TIME = 1.0f / FRAMES_PER_SECOND;
inline constexpr int FRAME_CENTISECONDS = 100 / FRAMES_PER_SECOND;
// The two sizes, in pixels across; a film is as high as the reference screen's shape makes it.
inline constexpr int SMALL_WIDTH = 480;
inline constexpr int LARGE_WIDTH = 960;
// A run that never ends (a character that waits for ever) is cut here.
inline constexpr float MAX_SECONDS = 15 * 60;

class FilmStage {
 public:
  // Needs the app's engine. `playerTemplate` is the story player's screen template.
  FilmStage(const engine::Prefab& playerTemplate, data::StoryPtr story, int width);
  ~FilmStage();
  FilmStage(const FilmStage&) = delete;
  FilmStage& operator=(const FilmStage&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Steps the clock one frame and draws it: false once the run has ended (then no new frame).
  bool Next();
  // The frame drawn last, rows from the top.
  const std::vector<engine::Color32>& Pixels() const { return m_pixels; }
  int Frames() const { return m_frames; }
  // How far the run is, 0 to 1, by the scenes it has reached.
  float Progress() const;

 private:
  data::StoryPtr m_story;
  int m_width, m_height;
  std::unique_ptr<engine::Engine> m_engine;
  playback::StoryPlayer* m_player = nullptr;
  std::vector<engine::Color32> m_pixels;
  int m_frames = 0;
  bool m_ended = false;
  void FollowScene();
  // For the progress: the scene playing, its place in the story and the frame it started on.
  const data::SceneData* m_scene = nullptr;
  int m_sceneIndex = -1;
  int m_sceneStart = 0;
};

}  // namespace films
