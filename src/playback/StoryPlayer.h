#pragma once
// The story player screen: a cover and curtains, the countdown, the story's name, each scene
// with every placed character performing its program side by side, "The End", curtains, and
// the screen closes itself. Everything time-based is a step routine of this screen.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/DocumentModel.h"
#include "data/PlaybackNode.h"
#include "draw/TileCanvas.h"
#include "engine/Audio.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "playback/CharacterToken.h"
#include "shell/Menu.h"
#include "speech/Speech.h"

namespace playback {

// A broadcast sent and not yet heard: from one character to another.
struct CharBroadcast {
  data::Guid from;
  data::Guid to;
  bool operator==(const CharBroadcast&) const = default;
};

// A number as the log writes it: the shortest text that reads back as the same float
// ("0.8", "123.45", "-12").
std::string FormatNumber(float value);

class StoryPlayer : public shell::Menu<StoryPlayer> {
 public:
  static constexpr const char* TYPE_NAME = "StoryPlayer";

  // Stage-action tables, by the Move command's Speed (0 slowest).
  static constexpr float durations[3] = {1.0f, 0.75f, 0.5f};
  static constexpr float animSpeeds[3] = {5.0f, 7.5f, 10.0f};

  static constexpr float CURTAIN_OPEN_X = 560;
  static constexpr float COUNTDOWN_INTERVAL = 0.75f;
  static constexpr float SCENE_END_PAUSE = 2;
  static constexpr float TITLE_TIME = 2;
  static constexpr float PUNCH_STRENGTH = 0.15f;
  static constexpr float PUNCH_DURATION = 0.3f;
  static constexpr float EMOTE_SHRINK_TIME = 0.2f;
  static inline const std::string THE_END = "The End";

  // What the screen template hands in.
  struct Parts {
    draw::TileCanvas* background = nullptr;  // the stage
    engine::Prefab characterTemplate;        // root carries a CharacterToken
    engine::Prefab textTemplate;             // speech bubble: a Text inside, a direct child "Tail"
    engine::Prefab emoteTemplate;            // root carries an EmoteToken, a direct child "Tail"
    engine::Prefab listeningTemplate;        // the ear over a character waiting for a signal; "Tail"
    engine::Text* introText = nullptr;
    engine::Image* fade = nullptr;           // the cover; the intro text is its child
    engine::SoundPlayer* audioSource = nullptr;
    engine::Element* leftCurtain = nullptr;
    engine::Element* rightCurtain = nullptr;
    engine::Element* backButton = nullptr;  // hidden in a film
    engine::Element* filmButton = nullptr;  // "Make a film", shown with "The End" of a whole story
    engine::Toggle* readAloudToggle = nullptr;  // on while bubbles are read aloud
    engine::Element* readAloudOff = nullptr;     // the mark over it while they are not
  };
  void Bind(const Parts& parts);

  // What the film button does with the story just played (set by the template; none: no button).
  std::function<void(const data::StoryPtr&)> filmAction;

  engine::Vec2 tileSize{1, 1};
  int maxTileX = 12;
  int maxTileY = 12;

  // The run as it stands: the tokens on the stage in creation order, the bubbles and emotes
  // shown, the pending broadcasts, and whether the closing animation runs.
  const std::vector<engine::Ref<CharacterToken>>& Characters() const { return m_characters; }
  const std::vector<engine::Ref<engine::Element>>& TextBoxes() const { return m_textBoxes; }
  const std::vector<CharBroadcast>& Broadcasts() const { return m_broadcasts; }
  bool IsStopping() const { return m_stopping; }

  // Whether every bubble is read aloud as it appears: the player's switch, which starts at the
  // grown-ups' default and keeps the child's choice until the app ends.
  bool ReadsAloud() const { return m_readAloud; }
  void SetReadAloud(bool on);

  // --- the run -----------------------------------------------------------------------------
  // Opens the player over the current screen and plays the story, or only `scene` if given.
  static void Show(const data::StoryPtr& story, const data::ScenePtr& scene);
  void Play(const data::StoryPtr& story, const data::ScenePtr& scene);
  // Plays the whole story on a player that is not on the screen stack (a film's stage): no back
  // or film button, and the run ends with the curtains closed and Ended() true, the screen
  // staying as it is.
  void PlayOffStage(const data::StoryPtr& story);
  bool Ended() const { return m_ended; }
  const data::StoryPtr& Story() const { return m_storyData; }
  const data::ScenePtr& CurrentScene() const { return m_scene; }
  // The film button: leaves the player and hands the story to filmAction.
  void MakeFilm();
  void InitGrid();
  bool ActorsActive() const;
  // Every character still performing waits for a signal that nobody can send any more.
  bool OnlyUnanswerableWaitsLeft() const;
  void ClearCharacters();
  void Stop();
  engine::Vec2 GetTilePos(int tileX, int tileY) const;

  engine::Routine WaitForStory(data::StoryPtr story, data::ScenePtr scene);
  engine::Routine WaitForScene(data::ScenePtr scene);
  engine::Routine CloseAnim();

  // --- the interpreter -----------------------------------------------------------------------
  engine::Routine WaitForPerformance(engine::Ref<CharacterToken> token, data::ActorData actorData);
  engine::Routine WaitForCommand(engine::Ref<CharacterToken> token, const data::CommandData* command,
                                 const data::CommandData* nextCommand, const data::PlaybackNode* playbackNode);
  engine::Routine WaitForRepeat(engine::Ref<CharacterToken> token, int numRepeats, const data::PlaybackNode* playbackNode);
  engine::Routine BroadcastTo(engine::Ref<CharacterToken> token, std::string from, std::string to);
  engine::Routine WaitForBroadcast(engine::Ref<CharacterToken> token, std::string from, std::string to);
  bool GetBroadcast(const data::Guid& from, const data::Guid& to);

  // --- stage actions -------------------------------------------------------------------------
  std::pair<int, int> IncrementInDirection(int x, int y, int direction) const;
  engine::Vec2 GetTilePosInDirection(int startX, int startY, int direction) const;
  engine::Routine Move(engine::Ref<CharacterToken> token, int direction, int speed);
  engine::Routine Visible(engine::Ref<CharacterToken> token, int state);
  engine::Routine PlaySound(engine::Ref<CharacterToken> token, engine::AudioClipPtr clip);
  engine::Routine WaitForTime(engine::Ref<CharacterToken> token, int seconds);

  // --- speech bubbles and emotes --------------------------------------------------------------
  engine::Routine Say(engine::Ref<CharacterToken> token, std::string text, int time);
  engine::Routine Emote(engine::Ref<CharacterToken> token, int type, int time);
  static void ClampToWindow(engine::Element* e, const engine::Element* parent);
  void ClampOutside(engine::Element* bubbleTransform, const engine::Element* charTransform) const;
  static void PositionTail(engine::Element* bubbleTransform, const engine::Element* charTransform);
  void SortSpeechBubble(engine::Element* rect);
  // Moves a new bubble, emote or ear off every other one shown (they never cover each other),
  // to the free place nearest to where it stands, inside the stage, sparing the characters'
  // faces where it can.
  void MoveClearOfOthers(engine::Element* box, const engine::Element* speaker) const;

 private:
  // --- fields: the parts in the order of Parts, each beside the state that goes with it
  // (tileSize, maxTileX and maxTileY above) ---
  data::StoryPtr m_storyData;
  data::ScenePtr m_scene;
  engine::Ref<draw::TileCanvas> m_background;
  engine::Prefab m_characterTemplate;
  engine::Prefab m_textTemplate;
  engine::Prefab m_emoteTemplate;
  engine::Prefab m_listeningTemplate;
  engine::Ref<engine::Text> m_introText;
  engine::Ref<engine::Image> m_fade;
  engine::Ref<engine::SoundPlayer> m_audioSource;
  engine::Ref<engine::Element> m_leftCurtain;
  engine::Ref<engine::Element> m_rightCurtain;
  engine::Ref<engine::Element> m_backButton;
  engine::Ref<engine::Element> m_filmButton;
  bool m_offStage = false;  // per run: a film's
  bool m_ended = false;
  std::vector<engine::Ref<CharacterToken>> m_characters;
  std::vector<engine::Ref<engine::Element>> m_textBoxes;
  std::vector<CharBroadcast> m_broadcasts;
  bool m_stopping = false;

  // The scene's performances, and which of them now wait for a signal with the ear shown.
  struct Performance {
    engine::Ref<CharacterToken> token;
    engine::RoutineId routine = 0;
  };
  std::vector<Performance> m_performances;
  struct Listener {
    engine::Ref<CharacterToken> token;
    CharBroadcast signal;
    engine::Ref<engine::Element> ear;  // also in m_textBoxes
  };
  std::vector<Listener> m_listeners;
  void StartListening(const engine::Ref<CharacterToken>& token, const CharBroadcast& signal);
  void StopListening(const CharacterToken* token);
  bool IsPending(const CharBroadcast& signal) const;
  // Ends the performances that wait for what nobody can send, as if they had finished.
  void EndUnanswerableWaits();
  // Reading aloud (StoryPlayerVoice.cpp): every line of the run handed to the speaker ahead;
  // a bubble's line started, with a flag set once it has been said (null when not read aloud).
  engine::Ref<engine::Toggle> m_readAloudToggle;
  engine::Ref<engine::Element> m_readAloudOff;
  bool m_readAloud = false;
  void ShowReadAloud(bool on);  // the field and the switch, without preparing
  struct SpokenClip {
    engine::AudioClipPtr clip;
    double endsAt = 0;  // engine time
  };
  std::vector<SpokenClip> m_speech;
  void PrepareSpeech(const data::StoryPtr& story, const data::ScenePtr& scene);
  std::shared_ptr<bool> ReadAloud(const std::string& text);
  engine::Routine SpeakLine(std::string text, std::shared_ptr<bool> said);
  // Where a bubble, emote or ear goes over its speaker, for all three alike.
  void PlaceOverSpeaker(engine::Element* box, const engine::Element* speaker) const;

  // Takes an element off the stage at once (so sibling positions count only live ones) and
  // destroys it at the end of the frame.
  void Discard(engine::Element* e);
  void RemoveTextBox(engine::Element* e);
  engine::Element* Stage() const;
  // Guards the main thread against a stored program that loops without ever waiting: after
  // this many commands of one performance in one frame, its repeat yields until the next
  // frame. Counted per performance (by token), so one character's endless loop does not slow
  // the repeats of the others.
  static constexpr int MAX_INSTANT_STEPS_PER_FRAME = 10000;
  struct InstantSteps {
    uint64_t frame = ~uint64_t(0);
    int steps = 0;
  };
  std::unordered_map<const CharacterToken*, InstantSteps> m_instantSteps;
};

}  // namespace playback
