#include "content/ReadAloudSwitch.h"

#include "content/IconArt.h"
#include "content/UiKit.h"
#include "engine/Image.h"

namespace content {

engine::Toggle* ReadAloudSwitch(engine::Element* parent, const std::string& name, engine::Color32 color, float side,
                                engine::Element** off) {
  engine::Element* e = parent->CreateChild(name);
  ui::Place(e, {0.5f, 0.5f}, {0, 0}, {side, side});
  e->pivot = {0.5f, 0.5f};
  auto* face = e->AddComponent<engine::Image>();
  face->color = color;
  face->cornerRadius = side * 0.5f;
  auto* toggle = e->AddComponent<engine::Toggle>();
  ui::Icon(e, "Icon", IconId::ReadAloud, side * 0.6f);
  // A badge on its lower right, so that the face still says what is off.
  *off = ui::Icon(e, "Off", IconId::No, side * 0.5f)->element();
  (*off)->anchoredPosition = {side * 0.3f, -side * 0.3f};
  return toggle;
}

}  // namespace content
