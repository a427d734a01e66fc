/*
 * Puts a two-digit addition in front of an action and runs the action only after the right answer.
 * Show opens the menu, stores the action and draws a sum; PressDigit and DeleteDigit edit m_typed,
 * which ShowTyped mirrors on screen. Confirm compares it with m_first + m_second, then either
 * closes and goes on, or shakes the box and draws a new sum.
 */
#include "grownups/GrownUpCheck.h"

#include <cmath>
#include <utility>

#include "engine/Random.h"
#include "engine/Tween.h"
#include "grownups/GrownUpsCorner.h"
#include "shell/DialogParts.h"

namespace grownups {

namespace {

constexpr float SHAKE = 40;
constexpr float SHAKE_DURATION = 0.4f;
constexpr float SHAKE_SWINGS = 8;

}  // namespace

void GrownUpCheck::Bind(const Parts& parts) {
  m_box = parts.box;
  m_sum = parts.sum;
  m_answer = parts.answer;
  m_okButton = parts.okButton;
}

void GrownUpCheck::Show(std::function<void()> passed) {
  Open();
  GrownUpCheck* check = Instance;
  if (!check) return;
  check->m_passed = std::move(passed);
  shell::dialog::Punch(check->m_box.get());
  check->NewSum();
}

void GrownUpCheck::NewSum() {
  // Both ones digits add to ten or more, so the sum carries: counting on fingers does not reach it.
  m_first = engine::Random::Range(1, 4) * 10 + engine::Random::Range(2, 10);
  // The lower bound is the least ones digit that still carries: after 17 it is 3, as 7 + 3 = 10.
  const int ones = engine::Random::Range(10 - m_first % 10, 10);
  m_second = engine::Random::Range(1, 4) * 10 + ones;
  if (m_sum) m_sum->SetText(std::to_string(m_first) + " + " + std::to_string(m_second) + " =");
  m_typed.clear();
  ShowTyped();
}

void GrownUpCheck::Shake() {
  if (!m_box) return;
  if (m_shake && m_shake->IsAlive()) m_shake->Complete();  // back at rest before the next
  const float rest = m_box->anchoredPosition.x;
  engine::Ref<engine::Element> box = m_box;
  // Side to side, fading, back exactly where it was: the head shake of "no".
  m_shake = engine::Tweens::Value(0, 1, SHAKE_DURATION, [box, rest](float p) {
    if (!box) return;
    // A sine of four full swings under a falling height: at p = 1/16 the sine is 1 and the box
    // stands 40 * 15/16 = 37.5 from rest.
    const float swing = p >= 1 ? 0 : std::sin(3.14159265f * SHAKE_SWINGS * p) * (1 - p);
    box->anchoredPosition.x = rest + SHAKE * swing;
  });
  m_shake->SetEase(engine::Ease::Linear);
}

void GrownUpCheck::ShowTyped() {
  if (m_answer) m_answer->SetText(m_typed.empty() ? "?" : m_typed);
  if (m_okButton) m_okButton->SetInteractable(!m_typed.empty());
}

void GrownUpCheck::PressDigit(int digit) {
  if (digit < 0 || digit > 9 || int(m_typed.size()) >= MAX_DIGITS) return;
  // A lone zero gives way to the next digit, so 0 then 7 reads "7".
  if (m_typed == "0") m_typed.clear();
  m_typed += char('0' + digit);
  ShowTyped();
}

void GrownUpCheck::DeleteDigit() {
  if (m_typed.empty()) return;
  m_typed.pop_back();
  ShowTyped();
}

void GrownUpCheck::Confirm() {
  if (m_typed.empty()) return;
  if (std::stoi(m_typed) == m_first + m_second) {
    // Taken out before Close, so that nothing after it reads a member and the action may open a
    // screen of its own.
    std::function<void()> passed = std::exchange(m_passed, {});
    Close();
    if (passed) passed();
    else GrownUpsCorner::Show();
    return;
  }
  Shake();
  NewSum();
}

}  // namespace grownups
