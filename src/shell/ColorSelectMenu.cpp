/*
 * Opens the colour dialog through the screen stack, then springs its palette; without a live
 * dialog or palette, the spring is skipped.
 */
#include "shell/ColorSelectMenu.h"

#include "engine/Tween.h"

namespace shell {

void ColorSelectMenu::Bind(const Parts& parts) { m_colorPalette = parts.palette; }

void ColorSelectMenu::Show() {
  Open();
  ColorSelectMenu* menu = Instance;
  if (!menu || !menu->m_colorPalette) return;
  engine::Tweens::PunchScale(menu->m_colorPalette->element(), {0.1f, 0.05f, 0}, 0.1f, 10, 1);
}

}  // namespace shell
