/*
 * Turns characters, stories and scenes into pictures, alone or paired with a name for a dialog.
 * Everything is looked up in the DataManager by id, and an id that finds nothing is skipped or
 * drawn as the empty picture. The lists that explain a refused deletion share EachScene, which
 * walks a story's scenes in order and keeps those a test accepts.
 */
#include "library/Pictures.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Texture.h"

namespace library {

engine::TexturePtr FirstFrame(const data::Guid& character) {
  data::DataManager* store = data::DataManager::Instance;
  engine::TexturePtr frame = store ? store->GetCharacterFrame(character, 0) : nullptr;
  return frame ? frame : engine::EmptyPicture();
}

void ShowCharacterPictures(const std::vector<engine::Ref<engine::RawImage>>& images, const data::StoryData& story) {
  for (const auto& image : images)
    if (image) image->element()->SetActive(false);
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  const size_t shown = std::min(images.size(), story.characters.size());
  for (size_t i = 0; i < shown; ++i) {
    // A missing character leaves its own picture hidden; later ones do not move up to fill the
    // gap.
    if (!images[i] || !store->GetCharacter(story.characters[i])) continue;
    images[i]->texture = FirstFrame(story.characters[i]);
    images[i]->element()->SetActive(true);
  }
}

namespace {

// "Scene " and the scene's place in its story, as the story editor numbers its cards.
std::string SceneNumber(size_t index) { return "Scene " + std::to_string(index + 1); }

// Each scene of `story` that `pick` takes, with its picture and its name.
template <class Pick>
void EachScene(const data::StoryData& story, Pick pick, std::vector<shell::DialogPicture>& out,
               const std::string& prefix) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  for (size_t i = 0; i < story.scenes.size(); ++i) {
    auto it = data::DataManager::sceneTable.find(story.scenes[i]);
    // A skipped scene still uses up its number: if the second of three is missing, the others are
    // named Scene 1 and Scene 3.
    if (it == data::DataManager::sceneTable.end() || !pick(*it->second)) continue;
    out.push_back({store->CreateSceneTexture(*it->second), prefix + SceneNumber(i)});
  }
}

}  // namespace

engine::TexturePtr StoryPicture(const data::StoryData& story) {
  // Two frames and the gap between them make a side. Were F 10, SIDE would be 21 and the second
  // column would start at 11.
  constexpr int F = data::FRAME_SIZE, GAP = 1, SIDE = 2 * F + GAP;
  auto picture = engine::Texture::Create(SIDE, SIDE, engine::Color32::Clear());
  data::DataManager* store = data::DataManager::Instance;
  const size_t shown = std::min<size_t>(4, story.characters.size());
  for (size_t i = 0; store && i < shown; ++i) {
    if (!store->GetCharacter(story.characters[i])) continue;
    engine::TexturePtr frame = store->GetCharacterFrame(story.characters[i], 0);
    // The copy below reads exactly F by F pixels, so a frame of another size leaves its slot
    // clear.
    if (!frame || frame->width() != F || frame->height() != F) continue;
    // Slots 0 and 1 form the top row, 2 and 3 the bottom one; even slots are on the left. Slot 2
    // therefore starts at left 0, bottom 0.
    const int left = i % 2 == 0 ? 0 : F + GAP;
    const int bottom = i < 2 ? F + GAP : 0;  // rows count from the bottom
    for (int y = 0; y < F; ++y)
      for (int x = 0; x < F; ++x) picture->SetPixel(left + x, bottom + y, frame->GetPixel(x, y));
  }
  picture->Apply();
  return picture;
}

// An unknown character gives the empty picture with an empty name.
shell::DialogPicture CharacterPicture(const data::Guid& character) {
  data::DataManager* store = data::DataManager::Instance;
  data::CharacterPtr c = store ? store->GetCharacter(character) : nullptr;
  return {FirstFrame(character), c ? c->name : std::string()};
}

shell::DialogPicture StoryCardPicture(const data::StoryData& story) { return {StoryPicture(story), story.name}; }

// A story appears once, however often its cast lists the character.
std::vector<shell::DialogPicture> StoriesWithCharacter(const data::Guid& character) {
  std::vector<shell::DialogPicture> out;
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return out;
  for (const data::StoryPtr& story : store->sortedStoryList)
    if (story && std::find(story->characters.begin(), story->characters.end(), character) != story->characters.end())
      out.push_back(StoryCardPicture(*story));
  return out;
}

// One entry for each matching scene, so a story can appear several times. The second scene of a
// story called Forest is labelled "Forest, Scene 2".
std::vector<shell::DialogPicture> ScenesWithBackground(const data::Guid& background) {
  std::vector<shell::DialogPicture> out;
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return out;
  for (const data::StoryPtr& story : store->sortedStoryList)
    if (story)
      EachScene(*story, [&](const data::SceneData& scene) { return scene.background == background; }, out,
                story->name + ", ");
  return out;
}

// Uses the same test as CharacterSelect::InStoryScenes, so a refusal shows the very scenes that
// caused it; the two must change together.
std::vector<shell::DialogPicture> ScenesWithCharacter(const data::StoryData& story, const data::Guid& character) {
  std::vector<shell::DialogPicture> out;
  EachScene(story,
            [&](const data::SceneData& scene) {
              const data::ActorData* actor = scene.actorData.Find(character);
              return actor && actor->inScene;
            },
            out, "");
  return out;
}

}  // namespace library
