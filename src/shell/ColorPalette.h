#pragma once
// A fixed set of colours with one selected. Each swatch (a button made by the template) calls
// SetColorIndex with its own index; OnSelect is raised after every selection with the palette
// as sender. The template may hand in one selection mark per swatch (a ring, a check): the
// palette shows the mark of the selected swatch and hides the others.
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace shell {

class ColorPalette : public engine::Component {
 public:
  engine::Event<ColorPalette*> OnSelect;

  // The selection when the palette is created: the second colour unless the template says
  // otherwise.
  int StartSelectIndex = 1;

  // Selection marks by swatch index (optional; any entry may be empty).
  std::vector<engine::Ref<engine::Element>> selectionMarks;

  void SetColors(std::vector<engine::Color32> colors) { m_colors = std::move(colors); }
  const std::vector<engine::Color32>& colors() const { return m_colors; }

  int SelectIndex() const { return m_selectIndex; }
  // The selected colour; clear when the index lies outside the list.
  engine::Color32 SelectedColor() const;

  // Selects a colour and raises OnSelect. An index outside the list changes nothing.
  void SetColorIndex(int index);
  // Marks the first swatch of `color` as selected without raising OnSelect (a caller showing
  // its current colour); no swatch is marked when none has it.
  void SelectColorWithoutNotify(engine::Color32 color);

  void Awake() override;

 private:
  void RefreshMarks();

  std::vector<engine::Color32> m_colors;
  int m_selectIndex = 1;
};

}  // namespace shell
