#pragma once
// Keeps a long scrolled row of cards cheap: a card out of sight switches off what it draws
// (its child named "Face" and the graphics on its own element), so it is neither drawn nor
// holds rendered text, while the card itself keeps its slot in the row's layout. Sits on the
// viewport of the scroll view; cards within `margin` units of it stay on, so a card is ready
// before it scrolls in.
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace library {

class RowCulling : public engine::Component {
 public:
  static constexpr const char* FACE = "Face";

  engine::Ref<engine::Element> row;
  float margin = 400;
  // Raised with the card when its face comes into sight (true) or goes out of it (false), for
  // what a card should hold only while it is seen.
  engine::Event<engine::Element*, bool> onFaceShown;

  // Lays out the row now and switches every card's face on or off by where it stands.
  void Cull();
  void LateUpdate(float dt) override;

  // Gathers the children of a card made by a template without a face under a new "Face"
  // child stretched over the card, in their order, so the card can be culled. The face starts
  // off: the card shows from the row's next cull, which raises onFaceShown for it.
  static void WrapInFace(engine::Element* card);

 private:
  void ShowFace(engine::Element* card, engine::Element* face, bool shown);
};

}  // namespace library
