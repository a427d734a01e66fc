#pragma once
// The check before the grown-ups' corner: a sum a young child is unlikely to know (two numbers
// from 11 to 39 that carry), answered on a big number pad. A wrong answer shakes the box and
// gives a new sum; the right one opens the corner. Back always leaves.
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "shell/Menu.h"

namespace grownups {

class GrownUpCheck : public shell::Menu<GrownUpCheck> {
 public:
  static constexpr const char* TYPE_NAME = "GrownUpCheck";
  static constexpr int MAX_DIGITS = 3;

  struct Parts {
    engine::Element* box = nullptr;      // shakes at a wrong answer
    engine::Text* sum = nullptr;         // "17 + 26 ="
    engine::Text* answer = nullptr;      // the digits typed so far
    engine::Button* okButton = nullptr;  // off while nothing is typed
  };
  void Bind(const Parts& parts);

  // `passed` runs once the sum is answered right (none: the grown-ups' corner opens).
  static void Show(std::function<void()> passed = {});
  void PressDigit(int digit);
  void DeleteDigit();
  void Confirm();

  int First() const { return m_first; }
  int Second() const { return m_second; }
  const std::string& Typed() const { return m_typed; }

 private:
  void NewSum();
  void ShowTyped();
  void Shake();

  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Text> m_sum;
  engine::Ref<engine::Text> m_answer;
  engine::Ref<engine::Button> m_okButton;
  int m_first = 0;
  int m_second = 0;
  std::string m_typed;
  engine::TweenPtr m_shake;
  std::function<void()> m_passed;  // per showing
};

}  // namespace grownups
