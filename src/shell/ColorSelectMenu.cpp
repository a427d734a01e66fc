/*
 * Opens the dialog through the menu base, then springs its palette if both the instance and the
 * palette exist.
 */
#include "shell/ColorSelectMenu.h"

#include "engine/Tween.h"

namespace shell {

void ColorSelectMenu::Bind(const Parts& parts) { ColorPalette = parts.palette; }

void ColorSelectMenu::Show() {
  Open();
  ColorSelectMenu* menu = Instance;
  if (!menu || !menu->ColorPalette) return;
  engine::Tweens::PunchScale(menu->ColorPalette->element(), {0.1f, 0.05f, 0}, 0.1f, 10, 1);
}

}  // namespace shell
