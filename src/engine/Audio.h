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
bool Available();
// Every clip (.wav, .ogg) of a resource folder, named by file name without extension.
// Clips load even when no device is open (their data is kept for later).
std::vector<AudioClipPtr> LoadFolder(const std::string& resourceFolder);
// Plays once, mixed over whatever plays. A null clip plays nothing.
void PlayOneShot(const AudioClipPtr& clip);
// Number of one-shot plays requested since start (silent plays count too).
int PlayCount();
const std::string& LastPlayed();
}  // namespace Audio

}  // namespace engine
