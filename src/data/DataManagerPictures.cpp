// Pictures that stand for whole documents: a background, a scene, a deleted document in the
// trash.
#include <functional>
#include <unordered_map>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;

namespace {

constexpr int kPictureSize = GRID_SIZE * FRAME_SIZE;  // 169

// Straight-alpha "over".
Color32 Blend(Color32 src, Color32 dst) {
  // These two exits also protect the division below: past them both alphas are above 0, so oa
  // cannot be zero.
  if (src.a == 255 || dst.a == 0) return src;
  if (src.a == 0) return dst;
  float sa = src.a / 255.0f, da = dst.a / 255.0f;
  float oa = sa + da * (1 - sa);
  // For example, a source value of 200 with alpha 128 over an opaque 100 gives 200 * 0.502 + 100 *
  // 0.498, about 150. Adding 0.5 rounds to nearest, since the cast cuts off the fraction.
  auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * sa + d * da * (1 - sa)) / oa + 0.5f); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t(oa * 255 + 0.5f)};
}

// The background picture, with the first frame of each drawn tile from `firstFrame` (none: the
// cell shows the sky).
engine::TexturePtr ComposeBackground(const BackgroundData& bg,
                                     const std::function<engine::TexturePtr(const Guid& tile)>& firstFrame) {
  auto picture = engine::Texture::Create(kPictureSize, kPictureSize, Color32::Clear());
  for (int y = 0; y < GRID_SIZE; ++y)
    for (int x = 0; x < GRID_SIZE; ++x) {
      // Cells are stored row by row. With a 13-cell grid, x = 2 and y = 1 is cell 15, and its
      // frame starts at pixel (26, 13).
      const size_t cell = size_t(y * GRID_SIZE + x);
      // A drawnTiles list shorter than the grid is accepted; the cells it lacks count as empty.
      if (cell >= bg.drawnTiles.size() || bg.drawnTiles[cell].IsEmpty()) continue;
      engine::TexturePtr frame = firstFrame(bg.drawnTiles[cell]);
      // A frame of another size would not fit its cell exactly, so the cell is left to the sky.
      if (!frame || frame->width() != FRAME_SIZE || frame->height() != FRAME_SIZE) continue;
      for (int py = 0; py < FRAME_SIZE; ++py)
        for (int px = 0; px < FRAME_SIZE; ++px)
          picture->SetPixel(x * FRAME_SIZE + px, y * FRAME_SIZE + py, frame->GetPixel(px, py));
    }
  // Runs after the tiles are in place. Pixels that are not fully opaque are replaced by the sky
  // colour, not blended with it, so even alpha 254 turns into plain sky.
  for (Color32& p : picture->Pixels())
    if (p.a < 255) p = bg.skyColor;
  picture->Apply();
  return picture;
}

}  // namespace

engine::TexturePtr DataManager::CreateTexture(int width, int height, engine::ColorF clearColor) {
  auto texture = engine::Texture::Create(width, height, clearColor.To32());
  texture->Apply();
  return texture;
}

// Finds tiles through Instance. Without an instance, or for a tile that is unknown or has no
// frames, the cell shows the sky.
engine::TexturePtr DataManager::CreateBackgroundTexture(const BackgroundData& bg) {
  return ComposeBackground(bg, [](const Guid& id) -> engine::TexturePtr {
    if (!Instance) return nullptr;
    auto tile = Instance->tileTable.find(id);
    if (tile == Instance->tileTable.end() || tile->second->frames.empty()) return nullptr;
    return Instance->GetTexture(tile->second->frames[0]);
  });
}

engine::TexturePtr DataManager::CreateSceneTexture(const SceneData& scene) const {
  auto picture = engine::Texture::Create(kPictureSize, kPictureSize, Color32::Clear());
  if (!scene.background.IsEmpty()) {
    // A background that no longer exists leaves the picture without one.
    if (BackgroundPtr bg = GetBackground(scene.background)) picture->CopyFrom(*CreateBackgroundTexture(*bg));
  }
  // Actors are drawn in the order actorData yields them, so where two overlap the later one lies
  // on top. Blending lets what is below show through transparent pixels.
  for (const auto& [id, actor] : scene.actorData) {
    if (!actor.inScene) continue;
    engine::TexturePtr frame = GetCharacterFrame(id, 0);
    if (!frame) continue;
    // Cells come from scene files and may be any int: wide arithmetic, clipped to the picture.
    const int64_t ox = int64_t(actor.startX) * FRAME_SIZE, oy = int64_t(actor.startY) * FRAME_SIZE;
    for (int py = 0; py < frame->height(); ++py)
      for (int px = 0; px < frame->width(); ++px) {
        const int64_t x = ox + px, y = oy + py;
        if (x < 0 || y < 0 || x >= kPictureSize || y >= kPictureSize) continue;
        picture->SetPixel(int(x), int(y), Blend(frame->GetPixel(px, py), picture->GetPixel(int(x), int(y))));
      }
  }
  picture->Apply();
  return picture;
}

// The index is checked first because it goes straight into the array of four frame names. An
// unknown character gives nullptr without a log line.
engine::TexturePtr DataManager::GetCharacterFrame(const Guid& charID, int index) const {
  if (index < 0 || index > 3) {
    Error("Invalid frame number. Valid character frames are 0,1,2,3");
    return nullptr;
  }
  CharacterPtr c = GetCharacter(charID);
  if (!c) return nullptr;
  return GetTexture(c->frames[size_t(index)]);
}

// Builds the picture from the files kept in the trash entry, without entering anything in the live
// tables. Stories and scenes are the exception: they refer to other documents, which are looked up
// among the live ones. A document that cannot be read gives nullptr.
engine::TexturePtr DataManager::CreateTrashPicture(const Trash::Entry& entry) const {
  const StorageLayout inside;  // paths in the entry's folder
  const StorageLayout trashed(entry.folder);
  auto read = [&](auto reader, DocumentKind kind, const Guid& id) {
    std::optional<std::string> text = m_trash.ReadText(entry, inside.DocumentPath(kind, id), MAX_DOCUMENT_BYTES);
    // The reader gets no error string, so a trashed document that fails to parse is passed over
    // without a message.
    return text ? reader(*text, nullptr) : nullptr;
  };
  auto picture = [&](DocumentKind kind, const std::string& frame) -> engine::TexturePtr {
    // `inside` gives the path as the entry knows it, while `trashed` gives the one on disk. A
    // frame the entry does not hold stops here, which avoids LoadPicture's warning for a missing
    // file.
    if (!engine::Files::IsPlainFileName(frame) || !Trash::Holds(entry, inside.PicturePath(kind, frame))) return nullptr;
    return LoadPicture(trashed, kind, frame);
  };
  switch (entry.kind) {
    case TrashKind::Character:
      // The frame name follows from the id alone, so the character's document need not be read.
      return picture(DocumentKind::Character, CharacterFrameName(entry.id, 0));
    case TrashKind::Background: {
      BackgroundPtr bg = read(FileFormat::ReadBackground, DocumentKind::Background, entry.id);
      if (!bg) return nullptr;
      // Many cells show one tile: each is read once.
      std::unordered_map<Guid, engine::TexturePtr, GuidHash> firstFrames;
      return ComposeBackground(*bg, [&](const Guid& tileId) -> engine::TexturePtr {
        // The null placeholder goes in before the tile is read. If the tile or its picture fails,
        // the null stays, and later cells with the same id do not try again.
        auto [at, added] = firstFrames.try_emplace(tileId);
        if (!added) return at->second;
        TilePtr tile = read(FileFormat::ReadTile, DocumentKind::Tile, tileId);
        if (tile && !tile->frames.empty()) at->second = picture(DocumentKind::Tile, tile->frames[0]);
        return at->second;
      });
    }
    case TrashKind::Story: {
      StoryPtr story = read(FileFormat::ReadStory, DocumentKind::Story, entry.id);
      // A story is shown by its first character. If that character no longer exists, there is no
      // picture.
      if (!story || story->characters.empty() || !GetCharacter(story->characters[0])) return nullptr;
      return GetCharacterFrame(story->characters[0], 0);
    }
    case TrashKind::Scene: {
      ScenePtr scene = read(FileFormat::ReadScene, DocumentKind::Scene, entry.id);
      // The scene comes from the trash, but CreateSceneTexture takes its background and characters
      // from the live documents.
      return scene ? CreateSceneTexture(*scene) : nullptr;
    }
    case TrashKind::Sound: {
      // Its colour; the waveform is in an audio file not read for a picture.
      SoundPtr sound = read(FileFormat::ReadSound, DocumentKind::Sound, entry.id);
      return sound ? CreateSoundPicture(sound->color, {}) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace data
