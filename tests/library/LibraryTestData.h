#pragma once
// Documents for the library tests, made through the asset store as the app makes them and
// saved: user characters that wear a built-in character's look, stories with their scenes.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/DocumentModel.h"
#include "data/FileFormat.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "shell/FileIcon.h"
#include "support/SmallDisk.h"

namespace library_test {

inline data::DataManager& Store() { return *data::DataManager::Instance; }

// The built-in character of that name.
inline data::Guid Premade(const std::string& name) {
  for (const auto& [id, c] : Store().premadeCharacterTable)
    if (c->name == name) return id;
  return {};
}

// Gives a document file just saved a listing time one second after the one stamped before, as
// documents a child makes minutes apart have. The tests make documents within one tick of a
// coarse clock (the browser build's file system counts milliseconds), where listings by time
// would otherwise tie.
inline void StampAsNewest(const std::string& path) {
  static int secondsLater = 0;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = 1700000000 + ++secondsLater;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A saved user character named `name` with the pictures of the built-in `look`.
inline data::CharacterPtr UserCharacter(const std::string& name, const std::string& look = "Mia") {
  auto& store = Store();
  data::CharacterPtr c = store.DuplicateCharacter(*store.GetCharacter(Premade(look)));
  c->name = name;
  store.SaveCharacter(*c);
  StampAsNewest(engine::Files::Join(store.characterFolderPath, c->guid.ToString() + ".character"));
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
  StampAsNewest(engine::Files::Join(Store().storyFolderPath, story->guid.ToString() + ".story"));
  for (int i = 0; i < scenes; ++i) AddScene(story, FirstBackground());
  return story;
}

// Scrolls the card's row so that the card stands in the middle of the screen (it shows from the
// next frame).
inline void Reveal(const engine::Element* card) {
  engine::Element* row = card->parent();
  row->anchoredPosition.x = 0;
  const float x = card->WorldRect().center().x;
  row->anchoredPosition.x = engine::Engine::Instance().CanvasSize().x * 0.5f - x;
}

// The card of that name among `cards`, or null.
template <class Cards>
shell::FileIcon* CardNamed(const Cards& cards, const std::string& name) {
  for (const auto& card : cards)
    if (card && card->Name() == name) return &*card;
  return nullptr;
}

// Files under the data folder, by their path from it ("myStories/<guid>.story").
inline bool Stored(const std::string& relative) {
  return std::filesystem::exists(std::filesystem::path(engine::Files::DataPath()) / relative);
}
inline std::string CharacterFile(const data::Guid& id) { return "myCharacters/" + id.ToString() + ".character"; }
inline std::string BackgroundFile(const data::Guid& id) { return "myBackgrounds/" + id.ToString() + ".json"; }
inline std::string StoryFile(const data::Guid& id) { return "myStories/" + id.ToString() + ".story"; }
inline std::string SceneFile(const data::Guid& id) { return "myStories/scenes/" + id.ToString() + ".scene"; }

// Documents as they are stored now, read back from their files (none when there is no file).
inline std::string FileText(const std::string& relative) {
  auto text = engine::Files::ReadText((std::filesystem::path(engine::Files::DataPath()) / relative).string());
  return text ? *text : std::string();
}
inline data::StoryPtr StoredStory(const data::Guid& id) { return data::FileFormat::ReadStory(FileText(StoryFile(id))); }
inline data::ScenePtr StoredScene(const data::Guid& id) { return data::FileFormat::ReadScene(FileText(SceneFile(id))); }
inline data::CharacterPtr StoredCharacter(const data::Guid& id) {
  return data::FileFormat::ReadCharacter(FileText(CharacterFile(id)));
}

using testing_support::SmallDisk;

}  // namespace library_test
