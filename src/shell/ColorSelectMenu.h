#pragma once
// The colour choice dialog: hosts a ColorPalette. Callers listen to the palette's OnSelect
// themselves (the background editor does so for the sky colour).
#include "engine/Object.h"
#include "shell/ColorPalette.h"
#include "shell/Menu.h"

namespace shell {

class ColorSelectMenu : public Menu<ColorSelectMenu> {
 public:
  static constexpr const char* TYPE_NAME = "ColorSelectMenu";

  engine::Ref<shell::ColorPalette> ColorPalette;

  // Opens the dialog and gives the palette a small spring.
  static void Show();
};

}  // namespace shell
