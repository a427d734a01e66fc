#pragma once
// The microphone: one capture device at a time, mono 16-bit samples at the rate asked for,
// taken on the main thread as they come (SDL's audio capture; in a browser page it asks the
// child's permission first, getUserMedia). Tests use SDL's disk driver as the microphone.
#include <cstdint>
#include <vector>

namespace engine {
namespace Microphone {

enum class Problem {
  None,
  NoDevice,  // there is no microphone, or it would not open
  Refused,   // the page was not allowed to hear
  Lost,      // it went away while open (unplugged)
};

// Opens the default capture device and starts capturing; None when it runs.
Problem Open(int sampleRate);
bool IsOpen();
// Appends the samples captured since the last call. Lost or Refused, with the device closed,
// when it stopped meanwhile.
Problem Take(std::vector<int16_t>& out);
void Close();

// Test seam: the next Take reports `problem` and closes the device, as a microphone unplugged
// mid-recording would.
void FailNextTake(Problem problem);

}  // namespace Microphone
}  // namespace engine
