#pragma once
// One film being made: the story filmed frame by frame (FilmStage), the frames made into a GIF
// (GifFilm), the file written. It works in slices (Step) so the app's screen stays alive and
// shows how far it is. A file appears only whole, at the end: a film that fails or is cancelled
// leaves nothing behind.
#include <memory>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Prefab.h"
#include "films/FilmStage.h"
#include "films/GifFilm.h"

namespace films {

inline constexpr const char* FILE_ENDING = ".gif";

class FilmTask {
 public:
  enum class Outcome { Working, Made, Cancelled, Failed };

  // Films `story` at `width` pixels across into `path` (empty: the bytes are only kept, for
  // Bytes()). Needs the app's engine.
  FilmTask(const engine::Prefab& playerTemplate, data::StoryPtr story, int width, std::string path);
  ~FilmTask();

  // Does about `seconds` of the work (at least one frame); true once it has ended.
  bool Step(double seconds);
  float Progress() const { return m_progress; }  // 0 to 1
  void Cancel();
  Outcome Result() const { return m_outcome; }
  const std::string& Path() const { return m_path; }
  // The film's file, once made.
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  // What the film holds: the frames of the clock it was filmed on, and the GIF's frames and colours.
  int ClockFrames() const { return m_clockFrames; }
  size_t GifFrames() const { return m_gifFrames; }
  size_t Colors() const { return m_colors; }

 private:
  enum class Phase { Filming, Encoding, Done };
  void Fail();

  std::string m_path;
  std::unique_ptr<FilmStage> m_stage;
  std::unique_ptr<GifFilm> m_gif;
  Phase m_phase = Phase::Filming;
  Outcome m_outcome = Outcome::Working;
  float m_progress = 0;
  std::vector<uint8_t> m_bytes;
  int m_clockFrames = 0;
  size_t m_gifFrames = 0;
  size_t m_colors = 0;
};

// Makes the film at once (tests, the benchmark); the GIF's bytes, empty on failure.
std::vector<uint8_t> MakeGif(const engine::Prefab& playerTemplate, const data::StoryPtr& story, int width);

}  // namespace films
