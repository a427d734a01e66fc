#pragma once
// Documents for the library tests, made through the asset store as the app makes them and
// saved: user characters that wear a built-in character's look, stories with their scenes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/DocumentModel.h"

namespace library_test {

inline data::DataManager& Store() { return *data::DataManager::Instance; }

// The built-in character of that name.
inline data::Guid Premade(const std::string& name) {
  for (const auto& [id, c] : Store().premadeCharacterTable)
    if (c->name == name) return id;
  return {};
}

// A saved user character named `name` with the pictures of the built-in `look`.
inline data::CharacterPtr UserCharacter(const std::string& name, const std::string& look = "Mia") {
  auto& store = Store();
  data::CharacterPtr c = store.DuplicateCharacter(*store.GetCharacter(Premade(look)));
  c->name = name;
  store.SaveCharacter(*c);
  return c;
}

inline data::Guid FirstBackground() { return Store().PremadeBackgrounds.at(0)->guid; }

// A saved scene of `story` on `background` with the characters placed at the given cells.
inline data::ScenePtr AddScene(const data::StoryPtr& story, const data::Guid& background,
                               const std::vector<std::pair<data::Guid, std::pair<int, int>>>& placed = {}) {
  auto& store = Store();
  data::ScenePtr scene = store.CreateNewScene();
  scene->name = "Scene " + std::to_string(story->scenes.size() + 1);
  scene->background = background;
  for (const data::Guid& c : story->characters) scene->actorData.Set(c, data::ActorData{});
  for (const auto& [c, cell] : placed) {
    data::ActorData& actor = scene->actorData[c];
    actor.startX = cell.first;
    actor.startY = cell.second;
    actor.inScene = true;
  }
  story->scenes.push_back(scene->guid);
  store.SaveScene(*scene);
  store.SaveStory(story);
  return scene;
}

// A saved story with these characters and `scenes` empty scenes on the first background.
inline data::StoryPtr MakeStory(const std::string& name, std::vector<data::Guid> characters = {}, bool starred = false,
                                int scenes = 0) {
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = name;
  story->characters = std::move(characters);
  story->starred = starred;
  Store().SaveStory(story);
  for (int i = 0; i < scenes; ++i) AddScene(story, FirstBackground());
  return story;
}

}  // namespace library_test
