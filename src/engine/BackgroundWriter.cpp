#include "engine/BackgroundWriter.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <deque>

#include "engine/Files.h"
#include "engine/Log.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#else
#include <emscripten.h>

#include <map>
#include <utility>

#include "engine/Browser.h"
#endif

namespace engine {

namespace BackgroundWriter {

namespace {

std::atomic<bool> g_flushLater{false};

Files::Flush FlushOfNewBatch() { return g_flushLater ? Files::Flush::Later : Files::Flush::Now; }

bool Write(const std::vector<File>& files, Files::Flush flush) {
  for (const File& f : files)
    if (!Files::WriteBytes(f.path, f.bytes, flush)) return false;
  return true;
}

#ifndef __EMSCRIPTEN__

struct Batch {
  std::vector<File> files;
  Files::Flush flush = Files::Flush::Now;
  std::vector<Done> done;  // a batch that took another's place runs both callbacks
  bool written = false;
};

void RunCallbacks(std::vector<Batch>& finished) {
  for (Batch& b : finished)
    for (Done& done : b.done)
      if (done) done(b.written);
}

bool SamePaths(const std::vector<File>& a, const std::vector<File>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].path != b[i].path) return false;
  return true;
}

struct State {
  std::mutex mutex;
  std::condition_variable wake;      // the writer waits for batches
  std::condition_variable finished;  // Drain waits for the writer
  std::deque<Batch> waiting;         // not started yet
  bool busy = false;                 // the writer holds a batch
  std::vector<Batch> results;        // finished, for Deliver
  std::thread thread;
  bool threaded = false;
  uint64_t generation = 0;  // a writer whose generation is over leaves once its batches are done
};

// Never destroyed: a writer still finishing when the process ends must find it.
State& S() {
  static State* state = new State;
  return *state;
}

bool Idle(const State& s) { return s.waiting.empty() && !s.busy; }

void Run(State& s, uint64_t generation) {
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.generation != generation || !s.waiting.empty(); });
    if (s.generation != generation) return;
    Batch batch = std::move(s.waiting.front());
    s.waiting.pop_front();
    s.busy = true;
    lock.unlock();
    batch.written = Write(batch.files, batch.flush);
    lock.lock();
    s.busy = false;
    const bool failed = !batch.written;
    s.results.push_back(std::move(batch));
    s.finished.notify_all();
    // A failure must reach the child though the app may be resting: wake its loop.
    if (failed && SDL_WasInit(SDL_INIT_EVENTS)) {
      SDL_Event event{};
      event.type = SDL_USEREVENT;
      SDL_PushEvent(&event);
    }
  }
}

#endif

}  // namespace

#ifndef __EMSCRIPTEN__

bool Submit(std::vector<File> batch, Done done) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  const Files::Flush flush = FlushOfNewBatch();
  if (!s.threaded) {
    lock.unlock();
    const bool written = Write(batch, flush);
    if (done) done(written);
    return written;
  }
  if (!s.thread.joinable()) s.thread = std::thread([&s, generation = s.generation] { Run(s, generation); });
  if (!s.waiting.empty() && s.waiting.back().flush == flush && SamePaths(s.waiting.back().files, batch)) {
    s.waiting.back().files = std::move(batch);
    s.waiting.back().done.push_back(std::move(done));
  } else {
    s.waiting.push_back(Batch{std::move(batch), flush, {std::move(done)}});
  }
  s.wake.notify_one();
  return true;
}

void Deliver() {
  State& s = S();
  std::vector<Batch> finished;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    finished.swap(s.results);
  }
  RunCallbacks(finished);
}

bool Drain(double seconds) {
  State& s = S();
  bool idle = false;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    idle = s.finished.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return Idle(s); });
  }
  Deliver();
  return idle;
}

void SetThreaded(bool threaded, double wait) {
  State& s = S();
  if (threaded == Threaded()) return;
  if (threaded) {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A writer left on a disk that did not answer still holds a batch: none runs beside it.
    if (s.busy) {
      Log::Warning("The file writer is still stuck; saves stay in the frame");
      return;
    }
    s.threaded = true;  // the thread starts with the first batch
    return;
  }
  bool drained = false;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    drained = s.finished.wait_for(lock, std::chrono::duration<double>(wait), [&] { return Idle(s); });
    // From here on batches are written at once; what the writer had not started is not
    // written later over newer files: it fails, so its next save writes it again.
    s.threaded = false;
    ++s.generation;
    if (!s.waiting.empty()) Log::Error("The disk did not answer: " + std::to_string(s.waiting.size()) + " saves not written");
    for (Batch& b : s.waiting) s.results.push_back(std::move(b));
    s.waiting.clear();
    s.wake.notify_one();
  }
  if (s.thread.joinable()) {
    if (drained)
      s.thread.join();
    else
      s.thread.detach();  // stuck on the disk: left to finish its batch on its own
  }
  Deliver();
}

bool Threaded() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.threaded;
}

#else  // no threads in the browser build: every batch is written at once

namespace {

// Batches in the data folder whose page has yet to say whether its lasting storage took them.
struct Stored {
  std::map<int, Done> waiting;
  std::vector<std::pair<Done, bool>> results;  // answered, for Deliver
  int lastToken = 0;
};

Stored& S() {
  static Stored* stored = new Stored;
  return *stored;
}

}  // namespace

// The batch is in the data folder at once, and the page stores it in its lasting storage at once
// (engine/Browser.h). Its callback waits for the page's answer, so that a batch the browser could
// not store (its storage full) fails as a full disk would and is written again by its next save.
bool Submit(std::vector<File> batch, Done done) {
  const bool written = Write(batch, FlushOfNewBatch());
  if (written && done) {
    Stored& s = S();
    const int token = ++s.lastToken;
    if (Browser::StoreChanges(token)) {
      s.waiting.emplace(token, std::move(done));
      return true;
    }
  }
  if (done) done(written);
  return written;
}

void Deliver() {
  std::vector<std::pair<Done, bool>> finished;
  finished.swap(S().results);
  for (auto& [done, written] : finished)
    if (done) done(written);
}

// Nothing to wait for: the page's storage runs its writes in the order they were asked for, so
// a deletion or a move asked for after a batch never overtakes it there.
bool Drain(double) {
  Deliver();
  return true;
}
void SetThreaded(bool, double) {}
bool Threaded() { return false; }

#endif

void FlushLater(bool later) { g_flushLater = later; }

bool Flush() {
  const bool drained = Drain(DRAIN_SECONDS);
  return Files::FlushAll(Files::DataPath()) && drained;
}

}  // namespace BackgroundWriter

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page when its lasting storage took the batch of `token`, or could not.
extern "C" EMSCRIPTEN_KEEPALIVE void storystage_batch_stored(int token, int stored) {
  engine::BackgroundWriter::Stored& s = engine::BackgroundWriter::S();
  auto it = s.waiting.find(token);
  if (it == s.waiting.end()) return;
  s.results.emplace_back(std::move(it->second), stored != 0);
  s.waiting.erase(it);
  // A failure must reach the child though the app may be resting: wake its loop.
  if (!stored && SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
  }
}
#endif
