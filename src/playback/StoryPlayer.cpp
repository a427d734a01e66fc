#include "playback/StoryPlayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace playback {

using engine::Seconds;

void StoryPlayer::Show(const data::StoryPtr& story, const data::ScenePtr& scene) {
  Open();
  if (!Instance) return;
  Instance->m_offStage = false;
  Instance->ShowReadAloud(data::Settings::ReadAloud());
  Instance->Play(story, scene);
}

void StoryPlayer::Bind(const Parts& parts) {
  m_background = parts.background;
  m_characterTemplate = parts.characterTemplate;
  m_textTemplate = parts.textTemplate;
  m_emoteTemplate = parts.emoteTemplate;
  m_listeningTemplate = parts.listeningTemplate;
  m_introText = parts.introText;
  m_fade = parts.fade;
  m_readAloudToggle = parts.readAloudToggle;
  m_readAloudOff = parts.readAloudOff;
  m_audioSource = parts.audioSource;
  m_leftCurtain = parts.leftCurtain;
  m_rightCurtain = parts.rightCurtain;
  m_backButton = parts.backButton;
  m_filmButton = parts.filmButton;
  if (m_filmButton) m_filmButton->SetActive(false);
}

void StoryPlayer::Play(const data::StoryPtr& story, const data::ScenePtr& scene) {
  // The screen survives between runs: a run left by the back key may have left tokens,
  // bubbles, open curtains or a half-run closing behind. Each run starts from a clean stage.
  StopAllRoutines();
  ClearCharacters();
  m_stopping = false;
  m_ended = false;
  if (m_backButton) m_backButton->SetActive(!m_offStage);
  if (m_filmButton) m_filmButton->SetActive(false);
  for (engine::Element* curtain : {m_leftCurtain.get(), m_rightCurtain.get()}) {
    if (!curtain) continue;
    engine::Tweens::KillAll(curtain);
    curtain->anchoredPosition.x = 0;
  }
  InitGrid();
  if (speech::Speaker* speaker = speech::Speaker::Shared()) speaker->Forget();
  PrepareSpeech(story, scene);
  element()->SetActive(true);
  StartRoutine(WaitForStory(story, scene));
}

void StoryPlayer::PlayOffStage(const data::StoryPtr& story) {
  m_offStage = true;
  // A film is silent, and its frames must not wait on a voice still being made.
  ShowReadAloud(false);
  if (m_readAloudToggle) m_readAloudToggle->element()->SetActive(false);
  Play(story, nullptr);
}

void StoryPlayer::MakeFilm() {
  const data::StoryPtr story = m_storyData;
  if (!story || !filmAction || m_offStage) return;
  OnBackPressed();
  filmAction(story);
}

engine::Element* StoryPlayer::Stage() const { return m_background ? m_background->element() : nullptr; }

void StoryPlayer::InitGrid() {
  if (m_background) {
    engine::Vec2 size = m_background->rectTransform()->size();
    tileSize = {size.x / float(m_background->width()), size.y / float(m_background->height())};
  }
  m_characters = {};
  m_textBoxes = {};
  m_broadcasts = {};
  m_performances = {};
  m_listeners = {};
}

engine::Vec2 StoryPlayer::GetTilePos(int tileX, int tileY) const {
  // The half tile moves the point from the tile's corner to its centre: with tiles of 50 by 50,
  // tile (2, 0) gives (125, 25).
  return engine::Vec2{float(tileX) * tileSize.x, float(tileY) * tileSize.y} + tileSize * 0.5f;
}

bool StoryPlayer::ActorsActive() const {
  for (const auto& token : m_characters)
    if (token && token->performing) return true;
  return false;
}

// Who can still send a signal: a character that is not waiting for one will reach the end of
// its program or a wait (repeats count down), and may send anything on the way; a character
// that waits for a signal sends nothing until its own wait is answered. So while anyone is
// not waiting, any wait may yet be answered; once everyone still performing waits, only a
// signal already sent (and not yet heard) can answer one, and without such a signal none
// ever will.
bool StoryPlayer::OnlyUnanswerableWaitsLeft() const {
  bool anyoneWaits = false;
  for (const auto& token : m_characters) {
    if (!token || !token->performing) continue;
    auto listener = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [&](const Listener& l) { return l.token.get() == token.get(); });
    if (listener == m_listeners.end()) return false;  // not waiting: it may yet send
    if (IsPending(listener->signal)) return false;     // sent, heard in its next step
    anyoneWaits = true;
  }
  return anyoneWaits;
}

void StoryPlayer::EndUnanswerableWaits() {
  for (const Listener& l : m_listeners) {
    for (const Performance& p : m_performances)
      if (p.token.get() == l.token.get()) StopRoutine(p.routine);
    if (l.token) l.token->performing = false;
    RemoveTextBox(l.ear.get());
  }
  m_listeners.clear();
}

void StoryPlayer::Discard(engine::Element* e) {
  // An element already on its way out is left alone, so discarding it twice does nothing more.
  if (!e || e->IsDestroying()) return;
  e->SetActive(false);
  if (e->parent() == Stage()) e->SetParent(element());
  e->Destroy();
}

void StoryPlayer::ClearCharacters() {
  for (auto& token : m_characters)
    if (token) Discard(token->element());
  m_characters.clear();
  for (auto& box : m_textBoxes)
    if (box) Discard(box.get());
  m_textBoxes.clear();
  m_instantSteps.clear();
  m_performances.clear();
  m_listeners.clear();
}

void StoryPlayer::Stop() {
  // A second call during the closing would end CloseAnim halfway and start it over.
  if (m_stopping) return;
  m_stopping = true;
  StopAllRoutines();
  StartRoutine(CloseAnim());
}

engine::Routine StoryPlayer::CloseAnim() {
  for (engine::Element* curtain : {m_leftCurtain.get(), m_rightCurtain.get()})
    if (curtain) engine::Tweens::AnchorPosX(curtain, 0, 0.5f)->SetEase(engine::Ease::Linear);
  co_await Seconds(0.75);
  if (m_offStage) {
    m_ended = true;  // the film's last frame: the curtains closed on "The End"
    co_return;
  }
  ClearCharacters();
  m_stopping = false;
  OnBackPressed();
}

engine::Routine StoryPlayer::WaitForStory(data::StoryPtr story, data::ScenePtr scene) {
  m_storyData = story;
  if (m_fade) m_fade->element()->SetActive(true);
  // A replay must not open on the last run's "The End".
  if (m_introText) m_introText->SetText(std::string());
  co_await Seconds(0.5);

  if (m_rightCurtain) engine::Tweens::AnchorPosX(m_rightCurtain.get(), CURTAIN_OPEN_X, 1)->SetEase(engine::Ease::OutBack);
  if (m_leftCurtain) engine::Tweens::AnchorPosX(m_leftCurtain.get(), -CURTAIN_OPEN_X, 1)->SetEase(engine::Ease::OutBack);
  co_await Seconds(0.5);

  if (m_introText) m_introText->SetText("3");
  co_await Seconds(COUNTDOWN_INTERVAL - 0.5);
  if (m_introText) m_introText->SetText("2");
  co_await Seconds(COUNTDOWN_INTERVAL);
  if (m_introText) m_introText->SetText("1");
  co_await Seconds(COUNTDOWN_INTERVAL);

  if (scene) {
    if (m_fade) m_fade->element()->SetActive(false);
    co_await WaitForScene(scene);
  } else {
    if (m_introText) m_introText->SetText(story ? story->name : std::string());
    co_await Seconds(TITLE_TIME);
    if (m_fade) m_fade->element()->SetActive(false);
    // Copied: the list is the story's own, and must not change under the loop.
    std::vector<data::Guid> scenes = story ? story->scenes : std::vector<data::Guid>{};
    for (const data::Guid& id : scenes) {
      ClearCharacters();
      data::ScenePtr next = data::DataManager::Instance ? data::DataManager::Instance->GetScene(id) : nullptr;
      if (!next) continue;  // the store has logged the miss; the story goes on
      co_await WaitForScene(next);
    }
  }

  if (m_fade) m_fade->element()->SetActive(true);
  if (m_introText) m_introText->SetText(THE_END);
  // A whole story can be made into a film from here.
  if (m_filmButton && filmAction && !scene && !m_offStage) m_filmButton->SetActive(true);
  co_await Seconds(TITLE_TIME);
  Stop();
}

engine::Routine StoryPlayer::WaitForScene(data::ScenePtr scene) {
  m_scene = scene;
  engine::Element* stage = Stage();
  if (!scene || scene->background.IsEmpty() || !stage) co_return;
  auto* store = data::DataManager::Instance;
  if (!store) co_return;

  if (data::BackgroundPtr bg = store->GetBackground(scene->background)) {
    m_background->SetTiles(bg->drawnTiles);
    if (auto* fill = stage->GetComponent<engine::Image>()) fill->color = bg->skyColor;
    m_background->Apply();
  }

  for (const auto& [characterId, actor] : scene->actorData) {
    if (!actor.inScene) continue;
    data::CharacterPtr character = store->GetCharacter(characterId);
    if (!character) continue;  // the store has logged the miss; the others still perform
    if (!m_characterTemplate) continue;
    CharacterToken* token = m_characterTemplate.InstantiateAs<CharacterToken>(stage);
    if (!token) continue;
    token->Init(*character);
    token->rectTransform()->SetSize(tileSize);
    token->tileX = actor.startX;
    token->tileY = actor.startY;
    token->rectTransform()->anchoredPosition = GetTilePos(token->tileX, token->tileY);
    m_characters.emplace_back(token);
    engine::RoutineId routine = StartRoutine(WaitForPerformance(token, actor));
    m_performances.push_back({token, routine});
  }

  while (ActorsActive()) {
    // A wait nobody can answer would hold the scene for ever: the scene ends as if all had
    // finished.
    if (OnlyUnanswerableWaitsLeft()) {
      EndUnanswerableWaits();
      break;
    }
    co_await engine::NextFrame{};
  }
  co_await Seconds(SCENE_END_PAUSE);
}

}  // namespace playback
