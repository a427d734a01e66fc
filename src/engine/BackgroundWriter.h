#pragma once
// The app's file writes, off the main thread. The main thread hands over the files of one save
// as a batch and goes on; one writer thread writes the batches in the order they came, each
// file atomically and flushed (Files::WriteBytes), and a batch stops at its first failure, so
// what a batch writes last (a document) is never written after a file before it (a picture it
// names) failed. A batch that comes while the newest one still waiting holds the same files in
// the same order takes its place: only the newest content is written.
//
// What became of each batch comes back on the main thread, in Deliver (the engine calls it
// every frame). Without a thread (the browser build, and wherever SetThreaded(false) holds)
// each batch is written at once, inside Submit, and its callback runs there; in a browser page
// it runs in a later Deliver, once the page's lasting storage took the batch or could not.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace BackgroundWriter {

// The longest the app waits for the writer when it goes away or ends, and before a file is
// deleted or moved (which must not overtake the writes before it).
constexpr double DRAIN_SECONDS = 5;

struct File {
  std::string path;
  std::vector<uint8_t> bytes;
};

// Runs on the main thread with whether every file of the batch was written.
using Done = std::function<void(bool written)>;

// Hands a batch over. Returns false only when it was written at once and failed.
bool Submit(std::vector<File> batch, Done done = {});

// Main thread: the callbacks of the batches finished since the last call, in their order.
void Deliver();

// Waits until every batch handed over is finished, at most `seconds`, then delivers. True when
// nothing is left waiting.
bool Drain(double seconds);

// Whether batches go to the writer thread (started when the first one comes). Switching off
// waits at most `wait` seconds for the writer; what it had not started by then fails (its next
// save writes it again). Off in the browser build, where it cannot be switched on.
void SetThreaded(bool threaded, double wait = DRAIN_SECONDS);
bool Threaded();

// While on, the batches handed over are written without flushing each file (Files::Flush::Later),
// and Flush puts them on the disk at once: thousands of files for one flush each time a
// document must not reach the disk before the files it names.
void FlushLater(bool later);
// Drains (at most DRAIN_SECONDS), then flushes the data folder's file system. True when every
// batch is finished and the flush worked.
bool Flush();

}  // namespace BackgroundWriter

}  // namespace engine
