/*
 * Sends log lines to one process-wide sink, or to the platform's output while that sink is empty.
 * Info, Warning and Error go through Write, which holds one mutex for the whole sink call, and
 * SetSink swaps the sink under the same mutex. LogCapture is built on that swap: it puts its own
 * sink in place, keeps the old one and hands it back when destroyed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

#ifdef __ANDROID__
#include <SDL.h>
#endif

namespace engine {

namespace {

// Built on first use, so code that logs while other statics are being constructed still finds a
// valid, empty sink.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

// The writer thread logs too (a failed write); one line at a time.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void WriteToPlatform(LogLevel level, const std::string& message) {
#ifdef __ANDROID__
  SDL_LogPriority priority = level == LogLevel::Error     ? SDL_LOG_PRIORITY_ERROR
                             : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                          : SDL_LOG_PRIORITY_INFO;
  // The "%s" keeps a percent sign in the message from being read as a format.
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", message.c_str());
#else
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
#endif
}

}  // namespace

namespace Log {

// The mutex is not recursive, so a sink must not log or call SetSink itself.
void Write(LogLevel level, const std::string& message) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink& sink = CurrentSink();
  if (sink)
    sink(level, message);
  else
    WriteToPlatform(level, message);
}

void Info(const std::string& message) { Write(LogLevel::Info, message); }
void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Error(const std::string& message) { Write(LogLevel::Error, message); }

Sink SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace Log

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why captures cannot be copied.
  m_previous = Log::SetSink([this](LogLevel level, const std::string& text) { m_lines.push_back({level, text}); });
}

// Nested captures must end in reverse order, or an outer one's sink is put back after its object
// is gone.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
  for (const Line& line : m_lines)
    if (line.level == level && line.text == text) return true;
  return false;
}

bool LogCapture::ContainsSubstring(const std::string& part) const {
  for (const Line& line : m_lines)
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& line : m_lines)
    if (line.level == level) ++n;
  return n;
}

}  // namespace engine
