#pragma once
// Developer log: three levels, written to standard error (and the platform log on phones).
// Tests install a capturing sink to read what was logged.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(const std::string& message);
void Warning(const std::string& message);
void Error(const std::string& message);
void Write(LogLevel level, const std::string& message);

using Sink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; returns the previous one. An empty sink restores standard error.
Sink SetSink(Sink sink);
}  // namespace Log

// Captures every log line while alive (and still writes nothing to standard error).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return m_lines; }
  bool Contains(LogLevel level, const std::string& text) const;   // exact line
  bool ContainsSubstring(const std::string& part) const;          // any level
  int Count(LogLevel level) const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<Line> m_lines;
  Log::Sink m_previous;
};

}  // namespace engine
