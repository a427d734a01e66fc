/*
 * Compares the cards of a row with the viewport once a frame and switches a card's face when the
 * answer changes. Cull brings both into the row's own space, and ShowFace passes a change on to
 * the card's graphics and to onFaceShown. WrapInFace gives a card the face child that Cull looks
 * for; a card without one is left alone.
 */
#include "library/RowCulling.h"

#include <algorithm>
#include <vector>

#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"

namespace library {

namespace {

void ShowGraphics(engine::Element* card, bool shown) {
  for (const auto& c : card->components())
    if (auto* graphic = dynamic_cast<engine::Graphic*>(c.get())) graphic->SetEnabled(shown);
}

}  // namespace

void RowCulling::ShowFace(engine::Element* card, engine::Element* face, bool shown) {
  // The face's own active flag is the stored state, so the event is raised only on a change.
  if (face->activeSelf() == shown) return;
  face->SetActive(shown);
  ShowGraphics(card, shown);
  onFaceShown.Invoke(card, shown);
}

void RowCulling::LateUpdate(float) { Cull(); }

void RowCulling::Cull() {
  engine::Element* r = row.get();
  engine::Element* view = element();
  if (!r || !view) return;
  // The layout phase comes after this one: cards made this frame get their places first.
  if (auto* layout = r->GetComponent<engine::LayoutGroup>(); layout && layout->enabled()) layout->Layout();

  // The viewport, widened by the margin, in the row's own space.
  engine::Vec2 corners[4];
  view->GetWorldCorners(corners);
  engine::Vec2 mn = r->ScreenToLocal(corners[0]), mx = mn;
  for (int i = 1; i < 4; ++i) {
    engine::Vec2 p = r->ScreenToLocal(corners[i]);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  const engine::Rect sight = engine::Rect::MinMax(mn - engine::Vec2{margin, margin}, mx + engine::Vec2{margin, margin});

  for (const auto& child : r->children()) {
    engine::Element* face = child->Find(FACE);
    if (!face) continue;
    const engine::Rect local = child->rect();
    const engine::Vec2 at = child->localPosition();
    // A card of zero size counts as 1 unit wide and high, so it still has an area to test.
    const engine::Rect placed{at.x + local.x, at.y + local.y, std::max(local.width, 1.0f), std::max(local.height, 1.0f)};
    ShowFace(child.get(), face, placed.Overlaps(sight));
  }
}

void RowCulling::WrapInFace(engine::Element* card) {
  if (!card || card->Find(FACE)) return;
  std::vector<engine::Element*> parts;
  // SetParent changes the list of children, so the parts are gathered before the face is made and
  // moved afterwards.
  for (const auto& child : card->children()) parts.push_back(child.get());
  engine::Element* face = card->CreateChild(FACE);
  face->Stretch();
  face->SetActive(false);
  ShowGraphics(card, false);
  for (engine::Element* part : parts) part->SetParent(face);
}

}  // namespace library
