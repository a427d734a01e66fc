#pragma once
// The first screen and the bottom of the stack for the whole run: four big buttons that lead
// to a new story, the character library, the background library and the story list, and a
// small quiet one in a corner for the grown-ups.
#include <functional>
#include <vector>

#include "engine/Element.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/Menu.h"

namespace shell {

class MainMenu : public SimpleMenu<MainMenu> {
 public:
  static constexpr const char* TYPE_NAME = "MainMenu";

  // How the menu reaches the screens of the feature folders, which the shell cannot name. The
  // menu's template fills them; a route left empty makes its button do nothing beyond the
  // menu's own part.
  struct Routes {
    std::function<void()> newStory;           // the character choice in its initial-selection mode
    std::function<void()> characterLibrary;   // the asset browser on characters
    std::function<void()> backgroundLibrary;  // the asset browser on backgrounds
    std::function<void()> storyBrowser;       // the story list
    std::function<void()> grownUps;           // the check before the grown-ups' corner
  };

  // What the element template hands in: the buttons in the order they slide in, and the routes.
  struct Parts {
    std::vector<engine::Element*> buttons;
    Routes routes;
  };
  void Bind(const Parts& parts);

  const std::vector<engine::Ref<engine::Element>>& Buttons() const { return m_buttons; }
  // Each button's resting position, taken when the menu is created.
  const std::vector<engine::Vec2>& TargetPositions() const { return m_targetPositions; }

  // Horizontal offset the buttons start from, and the intro's timing.
  static constexpr float INTRO_OFFSET = 1000;
  static constexpr double INTRO_DELAY = 0.05;
  static constexpr float INTRO_SLIDE = 0.3f;
  static constexpr double INTRO_STAGGER = 0.1;

  void Awake() override;
  void OnEnable() override;

  void NewStoryPressed();
  void CharacterCreatorPressed();
  void BackgroundCreatorPressed();
  void StoryBrowsePressed();
  void GrownUpsPressed();
  void OnBackPressed() override;  // quits the application

 private:
  engine::Routine Intro();

  std::vector<engine::Ref<engine::Element>> m_buttons;
  std::vector<engine::Vec2> m_targetPositions;
  Routes m_routes;

  // The intro and how many buttons it has set moving; a screen opened over the menu stops the
  // intro, and the buttons it had not reached yet go straight to their places.
  engine::RoutineId m_intro = 0;
  size_t m_introStarted = 0;
};

}  // namespace shell
