/*
 * Makes one film as a small state machine: each pass of Step's loop films one frame and adds it to
 * the GIF, or encodes one frame, until the time given is used up. The stage is dropped when
 * filming ends and the GIF's builder once its bytes are taken. Done is final, and the outcome
 * tells how it was reached.
 */
#include "films/FilmTask.h"

#include <algorithm>
#include <chrono>

#include "engine/Files.h"
#include "engine/Log.h"

namespace films {

namespace {

// The share of the bar the filming takes; encoding and writing the rest.
constexpr float FILMING_SHARE = 0.85f;

}  // namespace

FilmTask::FilmTask(const engine::Prefab& playerTemplate, data::StoryPtr story, int width, std::string path)
    : m_path(std::move(path)) {
  m_stage = std::make_unique<FilmStage>(playerTemplate, std::move(story), width);
  // The stage settles the real size (a width of 480 gives a height of 270), and AddFrame refuses
  // pictures of any other.
  m_gif = std::make_unique<GifFilm>(m_stage->Width(), m_stage->Height());
}

FilmTask::~FilmTask() = default;

void FilmTask::Fail() {
  m_phase = Phase::Done;
  m_outcome = Outcome::Failed;
  m_stage.reset();
  m_gif.reset();
  m_bytes.clear();
}

bool FilmTask::Step(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(std::max(0.0, seconds)));
  // The clock is read after a pass, so even zero seconds does one piece of work and a loop over
  // Step always advances.
  do {
    switch (m_phase) {
      case Phase::Filming:
        if (m_stage->Next()) {
          m_gif->AddFrame(m_stage->Pixels(), FRAME_CENTISECONDS);
          // The stage's estimate drops back to the intro's share when no scene is playing; the
          // maximum keeps the bar from moving backwards.
          m_progress = std::max(m_progress, FILMING_SHARE * m_stage->Progress());
          break;
        }
        // Read before the stage goes, as the count is lost with it.
        m_clockFrames = m_stage->Frames();
        m_stage.reset();  // its engine and stage go before the encoding
        if (m_clockFrames == 0 || !m_gif->BeginEncoding()) {
          Fail();
          return true;
        }
        m_phase = Phase::Encoding;
        break;
      case Phase::Encoding: {
        const bool more = m_gif->EncodeNext();
        // Half the frames encoded gives 0.85 + 0.15 * 0.5 = 0.925.
        m_progress = FILMING_SHARE + (1 - FILMING_SHARE) * m_gif->EncodedFraction();
        if (more) break;
        m_gifFrames = m_gif->FrameCount();
        m_colors = m_gif->ColorCount();
        engine::Log::Info("film: " + std::to_string(m_gif->FrameCount()) + " frames, " + std::to_string(m_gif->ColorCount()) +
                          " colours, " + std::to_string(m_gif->FramesWithOwnPalette()) + " frames with their own palette, " +
                          std::to_string(m_gif->ApproximatedColors()) + " colours shown as their nearest");
        m_bytes = m_gif->Finish();
        m_gif.reset();
        // Empty bytes mean that the encoding failed; an empty path skips the writing and still
        // counts as made.
        if (m_bytes.empty() || (!m_path.empty() && !engine::Files::WriteBytes(m_path, m_bytes))) {
          Fail();
          return true;
        }
        m_phase = Phase::Done;
        m_outcome = Outcome::Made;
        m_progress = 1;
        return true;
      }
      case Phase::Done: return true;
    }
  } while (Clock::now() < until);
  return false;
}

void FilmTask::Cancel() {
  if (m_phase == Phase::Done) return;
  m_phase = Phase::Done;
  m_outcome = Outcome::Cancelled;
  m_stage.reset();
  m_gif.reset();
}

std::vector<uint8_t> MakeGif(const engine::Prefab& playerTemplate, const data::StoryPtr& story, int width) {
  FilmTask task(playerTemplate, story, width, "");
  while (!task.Step(1.0)) {
  }
  return task.Result() == FilmTask::Outcome::Made ? task.Bytes() : std::vector<uint8_t>{};
}

}  // namespace films
