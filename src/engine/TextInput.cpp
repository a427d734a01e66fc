#include "engine/TextInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/Browser.h"
#include "engine/Engine.h"

namespace engine {

namespace {

TextInput* g_focused = nullptr;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` code points of `s` (all of it when limit <= 0).
std::string CutToLimit(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (count == size_t(limit)) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

// A one-line field takes no control characters (newlines, tabs) from typing.
std::string Printable(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) out.push_back(ch);
  return out;
}

void RemoveLastCodePoint(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

constexpr float CARET_BLINK = 0.5f;

}  // namespace

TextInput::~TextInput() {
  if (g_focused == this) g_focused = nullptr;
}

TextInput* TextInput::Focused() { return g_focused; }

void TextInput::SetText(const std::string& t) {
  std::string cut = CutToLimit(t, characterLimit);
  if (cut == m_text) return;
  m_text = cut;
  m_caretTime = 0;
  Refresh();
  onValueChanged.Invoke(m_text);
}

void TextInput::SetTextWithoutNotify(const std::string& t) {
  m_text = CutToLimit(t, characterLimit);
  Refresh();
}

void TextInput::ActivateInputField() {
  if (m_focused || !interactable) return;
  if (g_focused && g_focused != this) g_focused->DeactivateInputField();
  m_focused = true;
  g_focused = this;
  m_caretTime = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_StartTextInput();
    Browser::ShowKeyboard();
  }
  Refresh();
}

void TextInput::DeactivateInputField() {
  if (!m_focused) return;
  m_focused = false;
  if (g_focused == this) g_focused = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_StopTextInput();
    Browser::HideKeyboard();
  }
  Refresh();
  onEndEdit.Invoke(m_text);
}

void TextInput::OnPointerClick(PointerEventData&) {
  if (interactable && isActiveAndEnabled()) ActivateInputField();
}

void TextInput::OnDisable() {
  // Leaving the field with the edit still open keeps the typed text.
  DeactivateInputField();
}

void TextInput::Update(float dt) {
  if (!m_focused) {
    Refresh();
    return;
  }
  if (!Engine::Exists()) return;
  Input& input = Engine::Instance().input();
  if (input.pointerDownThisFrame()) {
    Element* hit = input.pointer().rawHit.get();
    if (!hit || !hit->IsChildOf(element())) {
      DeactivateInputField();
      return;
    }
  }
  std::string text = m_text;
  const std::string typed = Printable(input.textTyped());
  if (!typed.empty()) text = CutToLimit(text + typed, characterLimit);
  if (input.backspaceDown()) RemoveLastCodePoint(text);
  if (text != m_text) {
    m_text = text;
    m_caretTime = 0;
    Refresh();
    onValueChanged.Invoke(m_text);
    if (!m_focused) return;  // a handler ended the edit
  }
  if (input.returnDown() || input.backDown()) {
    DeactivateInputField();
    return;
  }
  m_caretTime += dt;
  Refresh();
}

void TextInput::Refresh() {
  if (Text* t = textComponent.get()) {
    bool caret = m_focused && std::fmod(m_caretTime, 2 * CARET_BLINK) < CARET_BLINK;
    t->text = caret ? m_text + "|" : m_text;
  }
  if (Text* p = placeholder.get()) {
    bool show = m_text.empty() && !m_focused;
    if (Element* e = p->element()) {
      if (e != element() && e->activeSelf() != show) e->SetActive(show);
    }
  }
}

}  // namespace engine
