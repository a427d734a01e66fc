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
  *off = ui::Icon(e, "Off", IconId::No, side * 0.8f)->element();
  return toggle;
}

}  // namespace content
