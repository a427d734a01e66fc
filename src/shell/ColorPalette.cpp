/*
 * Keeps one selected index and mirrors it in the selection marks, with an index outside the
 * colours meaning that none is selected.
 */
#include "shell/ColorPalette.h"

namespace shell {

engine::Color32 ColorPalette::SelectedColor() const {
  if (m_selectIndex < 0 || m_selectIndex >= int(m_colors.size())) return engine::Color32::Clear();
  return m_colors[size_t(m_selectIndex)];
}

void ColorPalette::SetColorIndex(int index) {
  if (index < 0 || index >= int(m_colors.size())) return;
  // The index and the marks are updated before the event, so a listener that calls SelectedColor
  // gets the new colour.
  m_selectIndex = index;
  RefreshMarks();
  OnSelect.Invoke(this);
}

void ColorPalette::SelectColorWithoutNotify(engine::Color32 color) {
  // Stays -1 when no colour matches, which equals no mark's index and so hides them all.
  m_selectIndex = -1;
  for (size_t i = 0; i < m_colors.size(); ++i)
    if (m_colors[i] == color) {
      m_selectIndex = int(i);
      break;
    }
  RefreshMarks();
}

void ColorPalette::Awake() {
  m_selectIndex = StartSelectIndex;
  RefreshMarks();
}

void ColorPalette::RefreshMarks() {
  for (size_t i = 0; i < selectionMarks.size(); ++i)
    if (engine::Element* mark = selectionMarks[i].get()) mark->SetActive(int(i) == m_selectIndex);
}

}  // namespace shell
