// Speech bubbles and emotes: placement above the speaker, kept inside the stage, moved off the
// speaker, a tail pointing back at it, and the drawing order of everything shown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"
#include "playback/EmoteToken.h"
#include "playback/StoryPlayer.h"

namespace playback {

namespace {
constexpr float RAD_TO_DEG = 57.2957795130823208768f;

// Stage rectangle of an element: its pivot position plus its local rectangle.
engine::Rect StageRect(const engine::Element* e) {
  engine::Rect r = e->rect();
  engine::Vec2 p = e->localPosition();
  return engine::Rect{p.x + r.x, p.y + r.y, r.width, r.height};
}
// Below the lower bound goes to it, else above the upper bound goes to that; an element wider
// than its parent thus ends at one of the two bounds, never outside both.
float ClampAxis(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
// A few points along a tail (or where one would run), for telling what it crosses.
std::vector<engine::Vec2> PointsAlong(engine::Vec2 from, engine::Vec2 direction, float length) {
  std::vector<engine::Vec2> points;
  const float norm = direction.Length();
  if (norm <= 0 || length <= 0) return points;
  for (int k = 1; k <= 8; ++k) points.push_back(from + direction * (length / norm * float(k) / 8));
  return points;
}
bool AnyInside(const std::vector<engine::Vec2>& points, const engine::Rect& r) {
  return std::any_of(points.begin(), points.end(), [&r](engine::Vec2 p) { return r.Contains(p); });
}
}  // namespace

std::string FormatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // Fewest significant digits that read back as the same float.
  char digits[64];
  int precision = 1;
  for (; precision <= 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*e", precision - 1, double(value));
    if (std::strtof(digits, nullptr) == value) break;
  }
  // digits is now "[-]d.ddde[+-]xx": rebuild it plainly, with an exponent only for numbers
  // below 0.0001 or with more integer digits than seven or the digits themselves.
  std::string s = digits;
  size_t ePos = s.find('e');
  int exponent = std::atoi(s.c_str() + ePos + 1);
  bool negative = s[0] == '-';
  std::string mantissa;
  for (size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (s[i] != '.') mantissa += s[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out = negative ? "-" : "";
  const int n = int(mantissa.size());
  if (exponent < -4 || exponent + 1 > std::max(n, 7)) {
    out += mantissa.substr(0, 1);
    if (n > 1) out += "." + mantissa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) return out + "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
  if (exponent + 1 >= n) return out + mantissa + std::string(size_t(exponent + 1 - n), '0');
  return out + mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
}

void StoryPlayer::ClampToWindow(engine::Element* e, const engine::Element* parent) {
  if (!e || !parent) return;
  engine::Rect pr = parent->rect();
  engine::Rect er = e->rect();
  engine::Vec2 lower = pr.min() - er.min();
  engine::Vec2 upper = pr.max() - er.max();
  engine::Vec2 p = e->localPosition();
  p.x = ClampAxis(p.x, lower.x, upper.x);
  p.y = ClampAxis(p.y, lower.y, upper.y);
  e->SetLocalPosition(p);
}

void StoryPlayer::ClampOutside(engine::Element* b, const engine::Element* c) const {
  if (!b || !c) return;
  engine::Rect B = StageRect(b);
  engine::Rect C = StageRect(c);
  if (!B.Overlaps(C)) return;
  const engine::Element* stage = Stage();
  engine::Rect S = stage ? stage->rect() : engine::Rect{};
  float gap = 0.2f * C.width;
  float spaceRight = S.xMax() - B.xMax();
  engine::Log::Info("space on right side: " + FormatNumber(spaceRight));
  engine::Vec2 p = b->localPosition();
  if (gap + 0.5f * b->rect().width <= spaceRight) {
    engine::Log::Info("pushed to right");
    p.x += (C.xMax() + gap) - B.xMin();
  } else {
    engine::Log::Info("pushed to left");
    p.x += (C.xMin() - gap) - B.xMax();
  }
  b->SetLocalPosition(p);
}

void StoryPlayer::MoveClearOfOthers(engine::Element* box, const engine::Element* speaker) const {
  const engine::Element* stage = Stage();
  if (!box || !stage) return;
  std::vector<engine::Rect> shown;
  std::vector<engine::Vec2> tails;  // points along the tails of those shown
  for (const auto& other : m_textBoxes) {
    if (!other || other.get() == box || !other->activeSelf()) continue;
    shown.push_back(StageRect(other.get()));
    if (const engine::Element* tail = other->Find("Tail")) {
      const float angle = tail->localRotation / RAD_TO_DEG;
      auto points = PointsAlong(shown.back().center(), {std::cos(angle), std::sin(angle)}, tail->size().x);
      tails.insert(tails.end(), points.begin(), points.end());
    }
  }
  auto isFree = [&shown](const engine::Rect& r) {
    return std::none_of(shown.begin(), shown.end(), [&r](const engine::Rect& o) { return o.Overlaps(r); });
  };
  const engine::Rect here = StageRect(box);
  if (isFree(here)) return;

  // Where it may go instead: across, where it is, beside the speaker or beside each one shown;
  // up and down, where it is, below the speaker, or just above or below each one shown; every
  // pair of those, pulled back inside the stage.
  const engine::Rect S = stage->rect();
  const float w = here.width, h = here.height;
  std::vector<float> xs = {here.x}, ys = {here.y};
  if (speaker) {
    const engine::Rect C = StageRect(speaker);
    const float gap = 0.2f * C.width;
    xs.push_back(C.xMax() + gap);
    xs.push_back(C.xMin() - gap - w);
    ys.push_back(C.yMin() - gap - h);
  }
  for (const engine::Rect& o : shown) {
    xs.push_back(o.xMax());
    xs.push_back(o.xMin() - w);
    ys.push_back(o.yMax());
    ys.push_back(o.yMin() - h);
  }
  std::vector<engine::Vec2> candidates;
  for (float x : xs)
    for (float y : ys)
      candidates.push_back({ClampAxis(x, S.xMin(), S.xMax() - w), ClampAxis(y, S.yMin(), S.yMax() - h)});

  // The nearest free one. A side step is cheaper than one up or down, which leaves the speaker
  // further behind; a tail crossing another bubble or character (hiding who says it, or the
  // words) costs more than most steps, and covering a character's face more than any.
  std::vector<engine::Rect> faces;
  std::vector<engine::Rect> inTheWay = shown;  // of its own tail: the others and their characters
  for (const auto& token : m_characters) {
    if (!token) continue;
    faces.push_back(StageRect(token->element()));
    if (token->element() != speaker) inTheWay.push_back(faces.back());
  }
  auto ownTailCrosses = [&](const engine::Rect& r) {
    if (!speaker) return false;
    const engine::Rect C = StageRect(speaker);
    const engine::Vec2 d = C.center() - r.center();
    auto points = PointsAlong(r.center(), d, d.Length() - 0.5f * C.width);  // as PositionTail
    return std::any_of(inTheWay.begin(), inTheWay.end(), [&points](const engine::Rect& o) { return AnyInside(points, o); });
  };
  auto cost = [&](const engine::Rect& r) {
    float c = std::fabs(r.x - here.x) + 3 * std::fabs(r.y - here.y);
    if (ownTailCrosses(r) || AnyInside(tails, r)) c += 0.5f * S.width;
    for (const engine::Rect& f : faces)
      if (f.Overlaps(r)) c += S.width + S.height;
    return c;
  };
  bool found = false;
  engine::Rect best;
  auto consider = [&](engine::Vec2 corner) {
    engine::Rect r{corner.x, corner.y, w, h};
    if (!isFree(r) || (found && cost(r) >= cost(best))) return;
    best = r;
    found = true;
  };
  for (engine::Vec2 c : candidates) consider(c);
  // A crowded stage: every free place on a grid of half cells.
  if (!found)
    for (float y = S.yMin(); y <= S.yMax() - h; y += tileSize.y * 0.5f)
      for (float x = S.xMin(); x <= S.xMax() - w; x += tileSize.x * 0.5f) consider({x, y});
  if (!found) return;  // nowhere free: it stays where it was put
  box->SetLocalPosition(box->localPosition() + (best.min() - here.min()));
}

void StoryPlayer::PlaceOverSpeaker(engine::Element* box, const engine::Element* speaker) const {
  const engine::Element* stage = Stage();
  ClampToWindow(box, stage);
  ClampOutside(box, speaker);
  // The push tests the room with half the bubble's width: kept on the stage once more.
  ClampToWindow(box, stage);
  MoveClearOfOthers(box, speaker);
  PositionTail(box, speaker);
}

void StoryPlayer::PositionTail(engine::Element* b, const engine::Element* c) {
  if (!b || !c) return;
  engine::Element* tail = b->Find("Tail");
  if (!tail) return;
  engine::Rect B = StageRect(b);
  engine::Rect C = StageRect(c);
  engine::Vec2 d = C.center() - B.center();
  tail->localRotation = std::atan2(d.y, d.x) * RAD_TO_DEG;
  // Never a negative width, which would draw the tail backwards.
  float length = std::max(0.0f, d.Length() - 0.5f * C.width);
  tail->SetSize({length, tail->size().y});
}

void StoryPlayer::SortSpeechBubble(engine::Element* /*rect*/) {
  m_textBoxes.erase(std::remove_if(m_textBoxes.begin(), m_textBoxes.end(),
                                   [](const engine::Ref<engine::Element>& e) { return !e; }),
                    m_textBoxes.end());
  std::stable_sort(m_textBoxes.begin(), m_textBoxes.end(),
                   [](const engine::Ref<engine::Element>& a, const engine::Ref<engine::Element>& b) {
                     return a->localPosition().y > b->localPosition().y;
                   });
  engine::Log::Info("Speech bubble list: ");
  for (auto& box : m_textBoxes) engine::Log::Info(FormatNumber(box->localPosition().y));
  const int n = int(m_characters.size());
  for (size_t i = 0; i < m_textBoxes.size(); ++i) m_textBoxes[i]->SetSiblingIndex(n + 1 + int(i));
}

void StoryPlayer::RemoveTextBox(engine::Element* e) {
  m_textBoxes.erase(std::remove_if(m_textBoxes.begin(), m_textBoxes.end(),
                                   [e](const engine::Ref<engine::Element>& r) { return !r || r.get() == e; }),
                    m_textBoxes.end());
  Discard(e);
}

engine::Routine StoryPlayer::Say(engine::Ref<CharacterToken> token, std::string text, int time) {
  engine::Element* stage = Stage();
  if (!stage || !token || !m_textTemplate) co_return;
  engine::Element* bubble = m_textTemplate.Instantiate(stage);
  if (!bubble) co_return;
  engine::Ref<engine::Element> bubbleRef = bubble;
  const engine::Element* speaker = token->rectTransform();
  bubble->SetSize({tileSize.x * 5, tileSize.y * 2});
  engine::Vec2 at = speaker->localPosition();
  bubble->SetLocalPosition({at.x, at.y + bubble->size().y});
  PlaceOverSpeaker(bubble, speaker);
  if (auto* label = bubble->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
  m_textBoxes.emplace_back(bubble);
  SortSpeechBubble(bubble);
  engine::Tweens::PunchScale(bubble, {PUNCH_STRENGTH, PUNCH_STRENGTH, PUNCH_STRENGTH}, PUNCH_DURATION, 10, 1);
  std::shared_ptr<bool> said = ReadAloud(text);

  co_await engine::Seconds(time);
  while (said && !*said) co_await engine::NextFrame{};  // at least as long as its voice

  RemoveTextBox(bubbleRef.get());
  co_await engine::NextFrame{};
}

engine::Routine StoryPlayer::Emote(engine::Ref<CharacterToken> token, int type, int time) {
  engine::Element* stage = Stage();
  if (!stage || !token || !m_emoteTemplate) co_return;
  engine::Element* emote = m_emoteTemplate.Instantiate(stage);
  if (!emote) co_return;
  engine::Ref<engine::Element> emoteRef = emote;
  if (auto* picture = emote->GetComponent<EmoteToken>()) picture->SetEmote(type);
  const engine::Element* speaker = token->rectTransform();
  emote->SetSize(tileSize * 0.9f);
  engine::Vec2 at = speaker->localPosition();
  emote->SetLocalPosition({at.x, at.y + speaker->size().y + tileSize.y * 0.125f});
  PlaceOverSpeaker(emote, speaker);
  auto punch =
      engine::Tweens::PunchScale(emote, {PUNCH_STRENGTH, PUNCH_STRENGTH, PUNCH_STRENGTH}, PUNCH_DURATION, 10, 1);
  m_textBoxes.emplace_back(emote);
  SortSpeechBubble(emote);

  co_await engine::Seconds(time);

  if (emoteRef) {
    // A punch still shaking would fight the shrink over the scale.
    if (punch && punch->IsAlive()) punch->Kill();
    auto shrink = engine::Tweens::Scale(emoteRef.get(), {0, 0, 0}, EMOTE_SHRINK_TIME);
    co_await shrink;
  }
  RemoveTextBox(emoteRef.get());
  co_await engine::NextFrame{};
}

// The ear stands where an emote would, and goes the moment the wait ends.
void StoryPlayer::StartListening(const engine::Ref<CharacterToken>& token, const CharBroadcast& signal) {
  engine::Element* stage = Stage();
  engine::Element* ear = stage && token && m_listeningTemplate ? m_listeningTemplate.Instantiate(stage) : nullptr;
  m_listeners.push_back({token, signal, ear});
  if (!ear) return;
  const engine::Element* speaker = token->rectTransform();
  ear->SetSize(tileSize * 0.9f);
  engine::Vec2 at = speaker->localPosition();
  ear->SetLocalPosition({at.x, at.y + speaker->size().y + tileSize.y * 0.125f});
  PlaceOverSpeaker(ear, speaker);
  engine::Tweens::PunchScale(ear, {PUNCH_STRENGTH, PUNCH_STRENGTH, PUNCH_STRENGTH}, PUNCH_DURATION, 10, 1);
  m_textBoxes.emplace_back(ear);
  SortSpeechBubble(ear);
}

void StoryPlayer::StopListening(const CharacterToken* token) {
  for (size_t i = 0; i < m_listeners.size(); ++i) {
    if (m_listeners[i].token.get() != token) continue;
    RemoveTextBox(m_listeners[i].ear.get());
    m_listeners.erase(m_listeners.begin() + std::ptrdiff_t(i));
    return;
  }
}

}  // namespace playback
