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

  // Opens the dialog and gives the palette a small spring.
  static void Show();

  // What the element template hands in.
  struct Parts {
    shell::ColorPalette* palette = nullptr;
  };
  void Bind(const Parts& parts);

  // The hosted palette, whose OnSelect the caller listens to.
  shell::ColorPalette* Palette() const { return m_colorPalette.get(); }

 private:
  engine::Ref<shell::ColorPalette> m_colorPalette;
};

}  // namespace shell
