#pragma once
// Sound clips and a one-shot player on SDL2_mixer. Without an audio device everything is
// silent and nothing fails. Tests count plays through PlayCount().
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, Mix_Chunk* chunk);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& name() const { return m_name; }
  Mix_Chunk* chunk() const { return m_chunk; }

 private:
  std::string m_name;
  Mix_Chunk* m_chunk;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

namespace Audio {
// Opens the mixer; logs a warning and stays silent when there is no device.
void Init();
void Shutdown();
// A device opened at Init: clips decode and play. It stays true while the device rests.
bool Available();
// Whether the device is open now: from Init, and again from each play after a rest.
bool DeviceOpen();
// A still screen's silence costs nothing: once nothing has played for `linger` seconds, the
// device is closed and the sound system shut with it (its threads end); the next play opens
// them again. Returns the seconds until it may rest (infinity when it already rests or there is
// no sound at all), for the loop to wake then. Closing waits for the sound threads to end, so
// the loop calls it only while nothing moves and no timer waits (not between a story's steps).
double Rest(double linger = 3.0);
// Every clip (.wav, .ogg) of a resource folder, named by file name without extension.
// Clips load even when no device is open (their data is kept for later).
std::vector<AudioClipPtr> LoadFolder(const std::string& resourceFolder);
// Plays once, mixed over whatever plays. A null clip plays nothing.
void PlayOneShot(const AudioClipPtr& clip);
// While silenced (counted: each true needs its false), plays are neither heard nor counted:
// a film's stage steps its story faster than it could be listened to.
void Silence(bool on);
// Number of one-shot plays requested since start (silent plays count too).
int PlayCount();
const std::string& LastPlayed();
}  // namespace Audio

}  // namespace engine
