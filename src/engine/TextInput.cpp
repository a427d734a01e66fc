/*
 * Runs the editing of one-line text fields: focus, typed text, an open composition, the blinking
 * caret and the room marks. Typed text and deletions of committed text go through Change, which
 * stores the new text, refreshes the display and then raises onValueChanged; a composition is held
 * apart until Type commits it. File-wide state names the field being edited and lists the enabled
 * ones, so activating a field first ends the edit in the other. Update ends the edit on a press
 * elsewhere and asks for the frame in which the caret next flips.
 */
#include "engine/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Browser.h"
#include "engine/Engine.h"

namespace engine {

namespace {

TextInput* g_focused = nullptr;
// Raw pointers that own nothing: OnEnable adds a field, and both OnDisable and the destructor take
// it out so that none dangles.
std::vector<TextInput*> g_enabled;  // enabled fields, for EditableRects

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
  size_t count = 0;
  for (char ch : s) count += IsContinuation(static_cast<unsigned char>(ch)) ? 0 : 1;
  return count;
}

// `typed` appended to `text` while the text has fewer than `limit` code points (no limit when
// limit <= 0); what was there stays whole.
std::string Append(const std::string& text, const std::string& typed, int limit) {
  if (limit <= 0) return text + typed;
  std::string out = text;
  size_t count = CodePoints(text);
  for (size_t i = 0; i < typed.size(); ++i) {
    // Only a lead byte is counted or stops the loop, so a character is never split. With limit 3,
    // text "ab" and typed "éx", both bytes of é go in, then x meets a count of 3 and the result is
    // "abé".
    if (!IsContinuation(static_cast<unsigned char>(typed[i])) && count++ >= size_t(limit)) break;
    out.push_back(typed[i]);
  }
  return out;
}

// A one-line field takes no control characters (newlines, tabs) from typing.
std::string Printable(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) out.push_back(ch);
  return out;
}

// Drops trailing continuation bytes, then the lead byte: "aé" loses two bytes and leaves "a". An
// empty string stays empty.
void RemoveLastCodePoint(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

constexpr float CARET_BLINK = 0.5f;

}  // namespace

TextInput::~TextInput() {
  if (g_focused == this) g_focused = nullptr;
  std::erase(g_enabled, this);
}

std::vector<Rect> TextInput::EditableRects() {
  std::vector<Rect> rects;
  for (TextInput* field : g_enabled) {
    if (!field->isActiveAndEnabled() || !field->IsInteractable()) continue;
    const Rect r = field->element()->WorldRect();
    // Under a popup or another panel, a tap would not reach it.
    const Element* hit = HitTest(r.center());
    if (hit && hit->IsChildOf(field->element())) rects.push_back(r);
  }
  return rects;
}

TextInput* TextInput::Focused() { return g_focused; }

void TextInput::SetText(const std::string& t) { Change(t); }

void TextInput::SetTextWithoutNotify(const std::string& t) {
  if (t == m_text) return;
  m_text = t;
  Refresh();
}

void TextInput::ActivateInputField() {
  if (m_focused || !IsInteractable()) return;
  if (g_focused && g_focused != this) g_focused->DeactivateInputField();
  m_focused = true;
  g_focused = this;
  m_caretTime = 0;
  // Without SDL video the field still takes focus and text; only the platform keyboard calls are
  // left out.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_StartTextInput();
    Browser::ShowKeyboard();
  }
  Refresh();
}

void TextInput::DeactivateInputField() {
  if (!m_focused) return;
  // What the child saw in the field stays.
  if (const std::string pending = std::exchange(m_composition, {}); !pending.empty()) Type(pending);
  // Cleared after the pending composition is typed, because Type ignores an unfocused field, and
  // before onEndEdit, so that a handler ending the edit again returns at once.
  m_focused = false;
  if (g_focused == this) g_focused = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_StopTextInput();
    Browser::HideKeyboard();
  }
  Refresh();
  onEndEdit.Invoke(m_text);
}

void TextInput::Type(const std::string& utf8) {
  if (!m_focused) return;
  m_composition.clear();  // the committed text takes its place
  const std::string typed = Printable(utf8);
  std::string text = Append(m_text, typed, characterLimit);
  // Compared with the printable part, so dropped control characters alone do not count as meeting
  // the limit.
  const bool cut = text.size() < m_text.size() + typed.size();
  Change(std::move(text));
  // An onValueChanged handler may have ended the edit inside Change, hence the second look at the
  // focus.
  if (cut && m_focused) onFull.Invoke();
}

void TextInput::Backspace() {
  if (!m_focused) return;
  if (!m_composition.empty()) {
    RemoveLastCodePoint(m_composition);
    m_caretTime = 0;
    Refresh();
    return;
  }
  std::string text = m_text;
  RemoveLastCodePoint(text);
  Change(std::move(text));
}

void TextInput::Compose(const std::string& utf8) {
  if (!m_focused) return;
  std::string composition = Printable(utf8);
  if (composition == m_composition) return;
  m_composition = std::move(composition);
  m_caretTime = 0;
  Refresh();
}

void TextInput::Change(std::string text) {
  if (text == m_text) {
    Refresh();  // a composition may have gone
    return;
  }
  m_text = std::move(text);
  // Restarts the blink in its lit half, so the caret shows right after a change.
  m_caretTime = 0;
  Refresh();
  onValueChanged.Invoke(m_text);
}

void TextInput::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled()) ActivateInputField();
}

void TextInput::OnEnable() {
  g_enabled.push_back(this);
  Refresh();
}

void TextInput::ResetPointerState() { DeactivateInputField(); }

void TextInput::OnDisable() {
  // Leaving the field with the edit still open keeps the typed text.
  DeactivateInputField();
  std::erase(g_enabled, this);
}

void TextInput::Update(float dt) {
  if (!m_focused || !Engine::Exists()) return;
  Input& input = Engine::Instance().input();
  if (input.pointerDownThisFrame()) {
    Element* hit = input.pointer().rawHit.get();
    if (!hit || !hit->IsChildOf(element())) {
      DeactivateInputField();
      return;
    }
  }
  // The caret blinks: the shown text changes only when it turns on or off, and a still screen
  // wakes for that.
  const bool caretWasOn = CaretOn();
  m_caretTime += dt;
  if (CaretOn() != caretWasOn) Refresh();
  const double phase = std::fmod(m_caretTime, 2 * CARET_BLINK);
  // Waits for what is left of the current half: at phase 0.7 the caret is off and the next frame
  // is asked for in 0.3 seconds.
  Engine::Instance().RequestFrameIn((phase < CARET_BLINK ? CARET_BLINK : 2 * CARET_BLINK) - phase);
}

bool TextInput::CaretOn() const { return m_focused && std::fmod(m_caretTime, 2 * CARET_BLINK) < CARET_BLINK; }

void TextInput::Refresh() {
  Selectable::Refresh();
  if (Text* t = textComponent.get()) {
    std::string shown = m_text + m_composition + (CaretOn() ? "|" : "");
    if (t->text != shown) t->text = shown;
    // Byte offsets, not characters: "ab" with "é" being composed underlines bytes 2 to 4, leaving
    // out the caret after them.
    t->underlineFrom = m_text.size();
    t->underlineTo = m_text.size() + m_composition.size();
  }
  if (Element* r = room.get()) {
    const bool show = m_focused && characterLimit > 0;
    if (r->activeSelf() != show) r->SetActive(show);
  }
  if (characterLimit > 0 && !roomMarks.empty()) {
    const size_t limit = size_t(characterLimit), marks = roomMarks.size();
    // Text set by code may exceed the limit; capping the count keeps this unsigned subtraction
    // from wrapping.
    const size_t free = limit - std::min(CodePoints(m_text), limit);
    // Rounds up, so a partly free share keeps its mark: limit 10, 4 marks and 7 characters leave 3
    // free, and (12 + 9) / 10 shows 2.
    const size_t shown = (free * marks + limit - 1) / limit;
    for (size_t i = 0; i < marks; ++i)
      if (Element* mark = roomMarks[i].get(); mark && mark->activeSelf() != (i < shown)) mark->SetActive(i < shown);
  }
  if (Text* p = placeholder.get()) {
    bool show = m_text.empty() && !m_focused;
    if (Element* e = p->element()) {
      // A placeholder on the field's own element is left alone, since hiding it would switch off
      // the field too.
      if (e != element() && e->activeSelf() != show) e->SetActive(show);
    }
  }
}

}  // namespace engine
