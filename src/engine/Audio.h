#pragma once
// Sound clips and a one-shot player on SDL2_mixer. Without an audio device everything is
// silent and nothing fails. Tests count plays through PlayCount().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, Mix_Chunk* chunk);
  // A clip decoded only when it plays, from mono 16-bit samples at `rate` (a recording): held
  // in the device's format it takes several times the room, so that copy goes again when the
  // device rests.
  AudioClip(std::string name, std::vector<short> samples, int rate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& name() const { return m_name; }
  // Decodes a clip made from samples when the device is open.
  Mix_Chunk* chunk();
  bool Decoded() const { return m_chunk != nullptr; }
  const std::vector<short>& samples() const { return m_samples; }  // of a clip made from samples
  void Release();  // a clip made from samples: its decoded copy goes

 private:
  std::string m_name;
  Mix_Chunk* m_chunk;
  std::vector<short> m_samples;
  int m_rate = 0;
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
// A clip of 16-bit mono samples (speech made by the app), converted to the device's format as
// the clips of files are. Without a device it keeps no data and plays silently.
AudioClipPtr ClipFromSamples(std::string name, int rate, const int16_t* samples, size_t count);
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
