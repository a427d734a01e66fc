/*
 * Runs the first screen: slides its buttons in one after another and passes each press on to a
 * route given by the template. The resting positions are captured on waking, before the intro
 * moves anything, and both the intro and its recovery in OnEnable rely on them.
 */
#include "shell/MainMenu.h"


#include "data/DataManager.h"
#include "data/DocumentModel.h"
#include "engine/App.h"
#include "engine/Tween.h"

namespace shell {

namespace {

void Follow(const std::function<void()>& route) {
  if (route) route();
}

}  // namespace

void MainMenu::Bind(const Parts& parts) {
  m_buttons.assign(parts.buttons.begin(), parts.buttons.end());
  m_routes = parts.routes;
}

void MainMenu::Awake() {
  m_targetPositions.clear();
  // An empty button still gets an entry, so both lists keep the same indexes.
  for (auto& button : m_buttons) m_targetPositions.push_back(button ? button->anchoredPosition : engine::Vec2{});
  if (!m_buttons.empty()) m_intro = StartRoutine(Intro());
}

void MainMenu::OnEnable() {
  data::DataManager::OpenStory = nullptr;
  data::DataManager::OpenScene = nullptr;
  // The intro does not run again; without this the buttons it never reached would stay off
  // the right edge for the rest of the run.
  if (m_intro && !IsRoutineRunning(m_intro)) {
    m_intro = 0;
    // If the intro stopped after starting 2 of 4 buttons, only indexes 2 and 3 are placed here;
    // after a finished intro the loop has nothing to do.
    for (size_t i = m_introStarted; i < m_buttons.size(); ++i)
      if (m_buttons[i]) m_buttons[i]->anchoredPosition = m_targetPositions[i];
  }
}

engine::Routine MainMenu::Intro() {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]) m_buttons[i]->anchoredPosition = m_targetPositions[i] + engine::Vec2{INTRO_OFFSET, 0};
  co_await engine::Seconds(INTRO_DELAY);
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    m_introStarted = i + 1;
    if (m_buttons[i]) engine::Tweens::AnchorPosX(m_buttons[i].get(), m_targetPositions[i].x, INTRO_SLIDE)->SetEase(engine::Ease::OutBack);
    co_await engine::Seconds(INTRO_STAGGER);
  }
}

void MainMenu::NewStoryPressed() {
  // The story is set before the route runs, so the screen it opens can already find it.
  data::DataManager::OpenStory = data::DataManager::NewStory();
  Follow(m_routes.newStory);
}

void MainMenu::CharacterCreatorPressed() { Follow(m_routes.characterLibrary); }

void MainMenu::BackgroundCreatorPressed() { Follow(m_routes.backgroundLibrary); }

void MainMenu::StoryBrowsePressed() { Follow(m_routes.storyBrowser); }

void MainMenu::GrownUpsPressed() { Follow(m_routes.grownUps); }

void MainMenu::OnBackPressed() { engine::App::Quit(); }

}  // namespace shell
