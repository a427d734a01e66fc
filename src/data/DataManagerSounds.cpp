// Recorded sounds: loading, creating, storing and the lookups a sound block plays through.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/PlaybackNode.h"
#include "data/SoundFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

namespace {

// Bright and far apart, so that two sounds side by side never look alike.
constexpr Color32 kSoundColors[] = {
    Color32::Hex(0xf0609e), Color32::Hex(0x4aa8ff), Color32::Hex(0xffb02e), Color32::Hex(0x3ccf7a),
    Color32::Hex(0xa66bff), Color32::Hex(0xff6b4a), Color32::Hex(0x2ec4c4), Color32::Hex(0xe8d33a),
};

}  // namespace

SoundPtr DataManager::GetSound(const Guid& id) const {
  auto it = soundTable.find(id);
  return it == soundTable.end() ? nullptr : it->second;
}

// The pointer leads into soundAudio, so it must not be kept once that entry may be removed.
const DataManager::RecordedAudio* DataManager::GetSoundAudio(const Guid& id) const {
  auto it = soundAudio.find(id);
  return it == soundAudio.end() ? nullptr : &it->second;
}

// A recording named by the command comes first. If its id does not parse or its audio is not
// loaded, the built-in sound named in "Text" is used instead.
engine::AudioClipPtr DataManager::ClipOf(const CommandData& command) const {
  if (const std::string* recording = command.stringArgs.Find(std::string_view(RECORDING_ARG))) {
    std::optional<Guid> id = Guid::Parse(*recording);
    if (const RecordedAudio* audio = id ? GetSoundAudio(*id) : nullptr) return audio->clip;
  }
  return GetAudioClip(StringArg(command, "Text"));
}

// Registers a sound only when both its document and its audio could be read; otherwise the tables
// stay unchanged.
SoundPtr DataManager::LoadSoundFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = engine::Files::ReadText(path, MAX_DOCUMENT_BYTES, &error);
  SoundPtr sound = text ? FileFormat::ReadSound(*text, &error) : nullptr;
  // The audio path is derived from the id, so a document under another file name would be paired
  // with the audio of a different sound.
  if (sound && m_files.DocumentPath(DocumentKind::Sound, sound->guid) != path) {
    sound = nullptr;
    error = "its id is not its file's";
  }
  if (!sound) {
    if (!error.empty()) Error("Failed to read sound " + path + ": " + error);
    return nullptr;
  }
  const std::string wavPath = m_files.CompanionPath(DocumentKind::Sound, sound->guid);
  const size_t maxSamples = size_t(sound->sampleRate) * MAX_SOUND_SECONDS;
  // Allows two bytes for each 16-bit sample plus 4160 bytes for the rest of the file, so that an
  // oversized file is not loaded.
  std::optional<std::vector<uint8_t>> wav = engine::Files::ReadBytes(wavPath, 64 + maxSamples * 2 + 4096, &error);
  std::optional<std::vector<int16_t>> samples;
  // Samples stay unset both when the file is missing and when its content is refused, so one check
  // below handles both.
  if (wav) samples = SoundFormat::ReadWav(*wav, sound->sampleRate, maxSamples, &error);
  if (!samples) {
    Error("Failed to read the audio of sound " + path + (error.empty() ? ": no audio file" : ": " + error));
    return nullptr;
  }
  sound->length = int(samples->size());  // what plays is what the audio holds
  // Noted as the text on disk, so saving the sound with the same text writes nothing.
  m_stored->texts[path] = *text;
  soundAudio[sound->guid] = {std::make_shared<engine::AudioClip>(sound->guid.ToString(), std::move(*samples), sound->sampleRate)};
  soundTable[sound->guid] = sound;
  return sound;
}

void DataManager::LoadRecordedSounds() {
  const std::string folder = m_files.Folder(DocumentKind::Sound);
  auto entries = engine::Files::ListRemovingLeftovers(folder, StorageLayout::Pattern(DocumentKind::Sound));
  // Oldest first, with the name deciding between equal times, so the list has the same order at
  // each start.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.createdNs != b.createdNs ? a.createdNs < b.createdNs : a.name < b.name;
  });
  for (const auto& entry : entries) {
    SoundPtr sound = LoadSoundFile(entry.path);
    if (!sound) continue;
    sortedSoundList.erase(std::remove(sortedSoundList.begin(), sortedSoundList.end(), sound->guid),
                          sortedSoundList.end());
    sortedSoundList.push_back(sound->guid);
  }
  // Audio left without its document: a save killed between the two files.
  for (const auto& entry : engine::Files::List(folder, StorageLayout::CompanionPattern(DocumentKind::Sound))) {
    // Cuts off the four characters of the extension, leaving the part that should be the id.
    const std::string stem = entry.name.substr(0, entry.name.size() - 4);
    std::optional<Guid> id = Guid::Parse(stem);
    // Deletes only files named by the exact written form of an id that has no document file. The
    // test looks for the file, not for a loaded sound, so audio whose document exists but could
    // not be read is kept.
    if (id && id->ToString() == stem && !engine::Files::Exists(m_files.DocumentPath(DocumentKind::Sound, *id))) {
      Warning("Removing the audio of a sound that was never stored: " + entry.path);
      engine::Files::Delete(entry.path);
    }
  }
}

SoundPtr DataManager::CreateSound(std::vector<int16_t> samples, int sampleRate) {
  const size_t maxSamples = size_t(sampleRate) * MAX_SOUND_SECONDS;
  // Anything past the longest allowed duration is cut off, because LoadSoundFile holds the audio
  // to the same limit.
  if (samples.size() > maxSamples) samples.resize(maxSamples);
  auto sound = std::make_shared<SoundData>();
  sound->guid = Guid::NewGuid();
  // Name and colour follow from the number of loaded sounds. With nine present, the new one is
  // "Sound 10" and takes colour 9 % 8 = 1, the second in the list.
  sound->name = "Sound " + std::to_string(soundTable.size() + 1);
  sound->color = kSoundColors[soundTable.size() % std::size(kSoundColors)];
  sound->sampleRate = sampleRate;
  sound->length = int(samples.size());

  if (!AddSound(sound, std::move(samples))) {
    Error("Failed to store the new sound " + sound->guid.ToString());
    return nullptr;
  }
  return sound;
}

// The caller supplies a sound with its id and sample rate set. The tables and the list are changed
// only after Store has accepted the batch, so a refusal leaves nothing behind.
bool DataManager::AddSound(const SoundPtr& sound, std::vector<int16_t> samples) {
  std::vector<uint8_t> wav = SoundFormat::WriteWav(samples, sound->sampleRate);
  engine::Files::CreateDirectory(m_files.Folder(DocumentKind::Sound));
  Batch batch;
  // The audio comes before the document. A save cut off between the two leaves audio without a
  // document, which LoadRecordedSounds recognises and removes.
  batch.files.push_back({m_files.CompanionPath(DocumentKind::Sound, sound->guid), std::move(wav)});
  AddDocument(batch, DocumentKind::Sound, sound->guid, FileFormat::Write(*sound));
  if (!Store(std::move(batch))) return false;
  soundAudio[sound->guid] = {
      std::make_shared<engine::AudioClip>(sound->guid.ToString(), std::move(samples), sound->sampleRate)};
  soundTable[sound->guid] = sound;
  sortedSoundList.push_back(sound->guid);
  return true;
}

// Draws a 16 x 16 badge in the sound's colour with a white waveform in 12 columns, 2 to 13.
// Without samples it shows a flat line.
engine::TexturePtr DataManager::CreateSoundPicture(Color32 color, std::span<const int16_t> samples) {
  constexpr int SIDE = 16, FIRST = 2, COLUMNS = SIDE - 2 * FIRST, MID = SIDE / 2, REACH = 5;
  const Color32 outline = Color32::Hex(0x2b2233), white = Color32::White();
  auto picture = engine::Texture::Create(SIDE, SIDE, Color32::Clear());
  // Pixel rows count from the bottom, while the drawing below counts from the top: yFromTop = 0
  // lands in row 15.
  auto set = [&](int x, int yFromTop, Color32 c) { picture->Pixels()[size_t(x + (SIDE - 1 - yFromTop) * SIDE)] = c; };
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      const bool corner = (x == 0 || x == SIDE - 1) && (y == 0 || y == SIDE - 1);
      if (corner) continue;
      // The four corner pixels stay clear, and the pixels diagonally inside them join the outline,
      // which rounds the badge.
      const bool edge = x == 0 || y == 0 || x == SIDE - 1 || y == SIDE - 1 ||
                        ((x == 1 || x == SIDE - 2) && (y == 1 || y == SIDE - 2));
      set(x, y, edge ? outline : color);
    }
  // Starts at 1 so that a fully silent recording does not cause a division by zero.
  int peak = 1;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  for (int column = 0; column < COLUMNS; ++column) {
    // Splits the samples into 12 nearly equal runs without gaps: of 100 samples, column 0 takes 0
    // to 7 and column 11 takes 91 to 99. With fewer than 12 samples some runs are empty and count
    // as silent.
    const size_t from = samples.size() * size_t(column) / COLUMNS, to = samples.size() * size_t(column + 1) / COLUMNS;
    int loudest = 0;
    for (size_t i = from; i < to; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
    // Scaled to the loudest moment, so that a quiet recording still shows its shape.
    const int reach = samples.empty() ? 0 : (loudest * REACH + peak / 2) / peak;
    // For a loudest value of 500 and a peak of 1000, reach is (2500 + 500) / 1000 = 3. Rows below
    // the middle move up by one, so the bar covers rows 5 to 10 and is centred in the 16.
    for (int dy = -reach; dy <= reach; ++dy) set(FIRST + column, MID + dy - (dy > 0 ? 1 : 0), white);
    if (reach == 0) set(FIRST + column, MID, white);  // the line of silence
  }
  picture->Apply();
  return picture;
}

engine::TexturePtr DataManager::CreateSoundPicture(const Guid& id) const {
  SoundPtr sound = GetSound(id);
  const RecordedAudio* audio = GetSoundAudio(id);
  if (!sound || !audio) return nullptr;
  return CreateSoundPicture(sound->color, audio->samples());
}

SoundPtr DataManager::DuplicateSound(const SoundData& source) {
  const RecordedAudio* audio = GetSoundAudio(source.guid);
  if (!audio) return nullptr;
  const std::string name = "Copy of " + source.name;
  const Color32 color = source.color;
  // The samples are copied into the argument before CreateSound adds to soundAudio, and `audio` is
  // not used afterwards.
  SoundPtr copy = CreateSound(audio->samples(), source.sampleRate);
  if (!copy) return nullptr;
  copy->name = name;
  copy->color = color;
  // CreateSound stored the copy under an automatic name and colour, so the document is saved
  // again. The audio is not rewritten.
  SaveSound(*copy);
  return copy;
}

// Searches the commands of the actors in the loaded scenes, whichever story they belong to, and
// stops at the first one that names the sound.
bool DataManager::SoundExistsInStory(const SoundData& sound) const {
  const std::string id = sound.guid.ToString();
  for (const auto& [sceneId, scene] : sceneTable) {
    if (!scene) continue;
    for (const auto& [actorId, actor] : scene->actorData) {
      if (!actor.commands) continue;
      for (const CommandData& c : *actor.commands)
        if (const std::string* named = c.stringArgs.Find(std::string_view(RECORDING_ARG)); named && *named == id)
          return true;
    }
  }
  return false;
}

// A false result can mean either that a scene still uses the sound or that DeleteSound returned
// false; the warning marks the first case.
bool DataManager::TryDeleteSound(const SoundData& sound) {
  if (SoundExistsInStory(sound)) {
    Warning("Not deleting sound " + sound.guid.ToString() + ": a story plays it");
    return false;
  }
  return DeleteSound(sound);
}

// Stores the document alone. The audio file is written by AddSound and is not touched by a change
// of name or colour.
bool DataManager::SaveSound(const SoundData& sound) {
  Batch batch;
  AddDocument(batch, DocumentKind::Sound, sound.guid, FileFormat::Write(sound));
  return Store(std::move(batch));
}

}  // namespace data
