#pragma once
// The whole app with stories and scenes made for a test, played through StoryPlayer::Show.
// Frames are counted from the Show call: frame n is the state after n steps of 1/60 s.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/Text.h"
#include "playback/StoryPlayer.h"
#include "shell/MenuManager.h"
#include "support/AppTest.h"
#include "support/Program.h"

namespace testing_playback {

using data::CommandData;
using data::CommandFunction;
using data::Guid;

using testing_support::Program;

struct Actor {
  Guid character;
  int x = 0, y = 0;
  std::vector<CommandData> commands;
  bool inScene = true;
  bool hasCommands = true;  // false: the list is absent (never opened in the code editor)
};

class PlaybackTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    store = data::DataManager::Instance;
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->PremadeBackgrounds.empty());
    ASSERT_GE(store->premadeCharacterList.size(), 4u);
  }

  // Built-in character i (in library order).
  Guid Character(int i) const { return store->premadeCharacterList[size_t(i)]; }
  Guid Background(int i = 0) const { return store->PremadeBackgrounds[size_t(i)]->guid; }

  // A scene on `background` (the empty GUID: none chosen), registered in the store.
  data::ScenePtr MakeSceneOn(Guid background, const std::vector<Actor>& actors) {
    auto scene = std::make_shared<data::SceneData>();
    scene->guid = Guid::NewGuid();
    scene->name = "Scene";
    scene->background = background;
    for (const Actor& a : actors) {
      data::ActorData d;
      d.startX = a.x;
      d.startY = a.y;
      d.inScene = a.inScene;
      if (a.hasCommands) d.commands = a.commands;
      scene->actorData.Set(a.character, d);
    }
    data::DataManager::sceneTable[scene->guid] = scene;
    return scene;
  }
  // The same on the first built-in background.
  data::ScenePtr MakeScene(const std::vector<Actor>& actors) { return MakeSceneOn(Background(), actors); }

  data::StoryPtr MakeStory(const std::string& name, const std::vector<data::ScenePtr>& scenes) {
    auto story = std::make_shared<data::StoryData>();
    story->guid = Guid::NewGuid();
    story->name = name;
    for (auto& s : scenes) story->scenes.push_back(s ? s->guid : Guid::NewGuid());
    data::DataManager::storyTable[story->guid] = story;
    return story;
  }

  playback::StoryPlayer* Player() const { return playback::StoryPlayer::Instance; }

  // Shows the scene alone and steps to the frame it starts on (2.75 s).
  void PlaySceneToStart(const data::StoryPtr& story, const data::ScenePtr& scene) {
    playback::StoryPlayer::Show(story, scene);
    Step(SCENE_START);
  }

  bool PlayerOpen() const {
    return Player() && Player()->element()->activeInHierarchy() && TopScreen() == Player();
  }

  // Steps until the player has closed; the number of frames it took, or -1 past `limit`.
  int StepUntilClosed(int limit = 60 * 120) {
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (!PlayerOpen()) return n;
    }
    return -1;
  }

  playback::CharacterToken* Token(int i) const {
    auto& list = Player()->Characters();
    return size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
  }

  std::vector<engine::Element*> TextBoxes() const {
    std::vector<engine::Element*> out;
    for (auto& r : Player()->TextBoxes())
      if (r) out.push_back(r.get());
    return out;
  }

  // The player's parts, found by name as a user sees them.
  engine::Element* Part(const std::string& name) const { return FindElement(Player()->element(), name); }
  engine::Text* IntroText() const { return Part("IntroText")->GetComponent<engine::Text>(); }
  engine::Element* Cover() const { return Part("Cover"); }
  engine::Element* LeftCurtain() const { return Part("LeftCurtain"); }
  engine::Element* RightCurtain() const { return Part("RightCurtain"); }
  engine::Element* StageElement() const { return Part("Stage"); }

  static constexpr int SCENE_START = 165;        // 2.75 s
  static constexpr int STORY_SCENE_START = 285;  // 4.75 s
  data::DataManager* store = nullptr;
};

}  // namespace testing_playback
