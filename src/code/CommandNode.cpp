#include "code/CommandNode.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Digest.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScrollView.h"

namespace code {

using data::CommandFunction;
using engine::Element;
using engine::Vec2;

// A value outside the enum gives an empty string, which BlockResourceName relies on.
std::string CommandFunctionName(CommandFunction function) {
  switch (function) {
    case CommandFunction::Null: return "Null";
    case CommandFunction::StartOnPlay: return "StartOnPlay";
    case CommandFunction::Move: return "Move";
    case CommandFunction::Say: return "Say";
    case CommandFunction::WaitForTime: return "WaitForTime";
    case CommandFunction::PlaySound: return "PlaySound";
    case CommandFunction::Repeat: return "Repeat";
    case CommandFunction::Visible: return "Visible";
    case CommandFunction::Emote: return "Emote";
    case CommandFunction::WaitForBroadcast: return "WaitForBroadcast";
    case CommandFunction::Broadcast: return "Broadcast";
  }
  return {};
}

// Move gives "Prefabs/CommandBlocks/Move"; an unknown kind stays empty rather than becoming a bare
// folder path.
std::string BlockResourceName(CommandFunction function) {
  std::string name = CommandFunctionName(function);
  return name.empty() ? name : "Prefabs/CommandBlocks/" + name;
}

namespace {

engine::Input& Pointer() { return engine::Engine::Instance().input(); }

Vec2 WorldPosition(const Element* e) { return e->LocalToScreen({0, 0}); }

void SetWorldPosition(Element* e, Vec2 p) {
  if (Element* parent = e->parent()) e->SetLocalPosition(parent->ScreenToLocal(p));
}

// Adds up the local rotations to the root: 10 inside a parent turned by 20 gives 30.
float WorldRotation(const Element* e) {
  float r = 0;
  for (; e; e = e->parent()) r += e->localRotation;
  return r;
}

// An element marked for destruction can still be among the children, so it must not count as a
// block or as content.
bool InList(const Element* e) { return e->activeSelf() && !e->IsDestroying(); }

// The element's block, asking only its plain components (a graphic or an effect is none).
CommandNode* NodeOn(const Element* e) {
  for (auto& c : e->components())
    if (c->kind() == engine::Component::Kind::Plain)
      if (auto* node = dynamic_cast<CommandNode*>(c.get())) return node;
  return nullptr;
}

CommandNode* BlockOf(const Element* e) { return InList(e) ? NodeOn(e) : nullptr; }

// A list (the block stack or a holder) holds something: a block or the ghost.
bool HasListChildren(const Element* list) {
  for (auto& child : list->children())
    if (InList(child.get())) return true;
  return false;
}

void LayOut(Element* list) {
  if (!list) return;
  if (auto* group = list->GetComponent<engine::LayoutGroup>(); group && group->isActiveAndEnabled()) group->Layout();
}

// Puts `e` at `index` of `list`, the index counted without `e` itself.
void PlaceAt(Element* e, Element* list, int index) {
  if (e->parent() != list) e->SetParent(list, false);
  e->SetSiblingIndex(index);
}

}  // namespace

// Appends to `out` without clearing it, each Repeat ahead of what it holds: a Repeat A holding B,
// followed by C, gives A, B, C. Ghosts carry no CommandNode and are passed over.
void CommandNode::CollectPreOrder(const Element* list, std::vector<CommandNode*>& out) {
  for (auto& child : list->children()) {
    CommandNode* block = BlockOf(child.get());
    if (!block) continue;
    out.push_back(block);
    if (Element* holder = block->Holder()) CollectPreOrder(holder, out);
  }
}

CommandNode* CommandNode::OwnerOf(const Element* list) {
  if (!list || !list->parent()) return nullptr;
  CommandNode* owner = NodeOn(list->parent());
  return owner && owner->Holder() == list ? owner : nullptr;
}

// --- record ----------------------------------------------------------------------------------

void CommandNode::Bind(const Parts& parts) {
  ghostTemplate = parts.ghostTemplate;
  m_commandData = parts.commandData;
  m_backingColors[0] = parts.backingColors[0];
  m_backingColors[1] = parts.backingColors[1];
}

void CommandNode::SetCommandData(const data::CommandData& record) {
  // An equal record raises no DataChanged, whereas SetInt and SetString raise their events even
  // when the value stays the same.
  if (record == m_commandData) return;
  m_commandData = record;
  DataChanged.Invoke(this);
}

void CommandNode::SetInt(const std::string& arg, int value) {
  m_commandData.intArgs.Set(arg, value);
  IntValueChanged.Invoke(this, ArgumentEventArgs<int>{arg, value});
}

void CommandNode::SetString(const std::string& arg, const std::string& value) {
  m_commandData.stringArgs.Set(arg, value);
  StringValueChanged.Invoke(this, ArgumentEventArgs<std::string>{arg, value});
}

void CommandNode::RemoveString(const std::string& arg) {
  if (!m_commandData.stringArgs.Remove(arg)) return;
  StringValueChanged.Invoke(this, ArgumentEventArgs<std::string>{arg, std::string()});
}

// Leaves `value` untouched when the argument is missing, so a caller can preset a fallback.
bool CommandNode::GetInt(const std::string& arg, int& value) const {
  const int* v = m_commandData.intArgs.Find(arg);
  if (v) value = *v;
  return v != nullptr;
}

bool CommandNode::GetString(const std::string& arg, std::string& value) const {
  const std::string* v = m_commandData.stringArgs.Find(arg);
  if (v) value = *v;
  return v != nullptr;
}

void CommandNode::SetEditorElements(Element* canvas, Element* stack, Element* viewport) {
  canvasTransform = canvas;
  stackTransform = stack;
  viewportTransform = viewport;
}

// --- lifecycle ---------------------------------------------------------------------------------

void CommandNode::Awake() {
  rectTransform = element();
  shadow = element()->GetComponent<engine::Shadow>();
  originalSizeDelta = element()->size();
  m_holder = element()->Find("BlockHolder");
  m_backing = element()->Find("Backing");
  m_connector = element()->Find("Connector");
  // Nothing a block holds stands outside it (a Repeat grows around its body); a mask says so,
  // and a block out of sight is then passed over whole by drawing and hit testing. Its padding
  // keeps whole what might reach past the edge (a text too long for its label).
  element()->AddComponent<engine::Mask>()->padding = originalSizeDelta.y;
  m_layer = element()->AddComponent<engine::Canvas>();
  m_layer->SetEnabled(false);
}

void CommandNode::OnDestroy() {
  // A parked ghost is a child and goes with the block; one standing in a list would be left
  // behind.
  if (Element* g = ghost.get(); g && !GhostParked()) g->Destroy();
}

uint64_t CommandNode::BodyDigest() const {
  engine::Digest body;
  body.Add(engine::TreeVersion());  // which blocks it holds, and how deep it stands
  body.Add(element()->sizeDelta);
  if (const Element* holder = m_holder.get()) {
    body.Add(holder->anchoredPosition);
    body.Add(holder->sizeDelta);
    for (auto& child : holder->children()) {
      body.Add(child->anchorMin);
      body.Add(child->anchorMax);
      body.Add(child->sizeDelta);
    }
  }
  return body.value();
}

void CommandNode::Update(float dt) {
  // A Repeat grows around its body when the body changed: what it holds, or their sizes.
  if (IsRepeat() && BodyDigest() != m_laidOutBody) {
    UpdateBlockSize(this);
    m_laidOutBody = BodyDigest();
  }
  if (!m_dragging) return;
  engine::Input& input = Pointer();
  const Vec2 p = input.pointerPosition();
  Element* e = element();
  SetWorldPosition(e, p + dragOffset);
  Element* viewport = viewportTransform.get();
  m_inViewport = viewport && viewport->ContainsScreenPoint(p);
  if (m_inViewport) {
    // The code changes shape as the block leaves its list or the ghost comes in: laid out
    // before the ghost's place is measured.
    bool reshaped = e->parent() != viewport;
    e->SetParent(viewport, true);
    e->localRotation = 0;
    if (GhostParked()) {
      AddGhostToStack();
      reshaped = true;
    }
    if (reshaped) SettleLayout(stackTransform.get());
    PositionGhostInStack();
    AutoScroll(p, dt);
  } else {
    if (Element* canvas = canvasTransform.get()) e->SetParent(canvas, true);
    e->localRotation = engine::Random::Range(-TREMBLE_DEGREES, TREMBLE_DEGREES);
    RemoveGhostFromStack();
  }
  if (!input.pointerPressed()) Drop();
}

// --- dragging ----------------------------------------------------------------------------------

void CommandNode::OnBeginDrag(engine::PointerEventData& data) {
  if (m_dragging) return;
  Element* e = element();
  // The top band, where the finger went down: the drag itself begins a threshold later.
  const engine::Affine toWorld = e->LocalToWorld();
  const bool onTopBand =
      toWorld.Invertible() && toWorld.Inverse().Apply(data.pressPosition).y > e->rect().yMax() - originalSizeDelta.y;
  if (!onTopBand) {
    HandDragUp(data);
    return;
  }
  // Held where the finger took it: the block catches up the threshold's way at once.
  dragOffset = WorldPosition(e) - data.pressPosition;
  StartDrag();
}

void CommandNode::HandDragUp(engine::PointerEventData& data) {
  for (Element* above = element()->parent(); above; above = above->parent()) {
    for (auto& c : above->components()) {
      if (!c->enabled()) continue;
      auto* begin = dynamic_cast<engine::IBeginDragHandler*>(c.get());
      if (begin && dynamic_cast<engine::IDragHandler*>(c.get())) {
        // Set before the call, so the handler can pass the drag on again, as this method does. If
        // no enabled ancestor component handles both begin and drag, nobody receives it.
        data.pointerDrag = above;
        begin->OnBeginDrag(data);
        return;
      }
    }
  }
  data.pointerDrag = nullptr;
}

void CommandNode::InitialDrag(Vec2 offset) {
  // Needed before StartDrag, which expects a ghost. A new block is in no list yet, so its ghost
  // stays parked until the pointer enters the viewport.
  InitGhost();
  dragOffset = offset;
  SetWorldPosition(element(), Pointer().pointerPosition() + dragOffset);
  StartDrag();
}

void CommandNode::GrowIn() {
  element()->localScale = {GROW_FROM, GROW_FROM, GROW_FROM};
  if (m_scaleTween) m_scaleTween->Kill();
  m_scaleTween = engine::Tweens::Scale(element(), {1, 1, 1}, GROW_TIME);
  m_scaleTween->SetEase(engine::Ease::OutBack);
}

void CommandNode::StartDrag() {
  m_dragging = true;
  ScaleTo(DRAG_SCALE, engine::Ease::OutQuad);
  SetShadow(DRAG_SHADOW_DISTANCE, DRAG_SHADOW_ALPHA);
  // The ghost takes the block's own place, so a block picked up and let go stays where it was.
  Element* e = element();
  Element* list = e->parent();
  Element* g = ghost.get();
  if (g && list && (list == stackTransform.get() || OwnerOf(list))) {
    // Read while the block is still in the list: for a block at 2 the ghost takes 2 and pushes the
    // block to 3, until Update lifts the block out.
    const int index = e->GetSiblingIndex();
    PlaceAt(g, list, index);
    g->SetActive(true);
    g->localScale = {1, 1, 1};
    g->SetSize(e->size());
  } else {
    RemoveGhostFromStack();
  }
  // Drawn over everything on the screen and outside the code area's clipping.
  if (engine::Canvas* layer = m_layer.get()) {
    // One above the nearest enabled canvas among the ancestors: 5 there gives 6 here, and none
    // gives 1. The search starts at the parent, so the block's own layer is not considered.
    int base = 0;
    for (Element* above = e->parent(); above; above = above->parent())
      if (auto* c = above->GetComponent<engine::Canvas>(); c && c->enabled()) {
        base = c->sortingOrder;
        break;
      }
    layer->sortingOrder = base + 1;
    layer->SetEnabled(true);
  }
  DragStarted.Invoke(this);
}

void CommandNode::Drop() {
  m_dragging = false;
  ScaleTo(1, engine::Ease::OutBounce);
  SetShadow({0, 0}, 0);
  if (engine::Canvas* layer = m_layer.get()) layer->SetEnabled(false);
  Element* e = element();
  Element* g = ghost.get();
  if (m_inViewport && g && !GhostParked()) {
    Element* list = g->parent();
    // List and index are read before the ghost is parked, which would lose both. With A, ghost, B
    // the index is 1; once the ghost is out, inserting at 1 gives A, block, B.
    const int index = g->GetSiblingIndex();
    RemoveGhostFromStack();
    e->SetParent(list, true);
    e->SetSiblingIndex(index);
    e->localRotation = 0;
  } else {
    e->Destroy();  // with every block nested in it, and its ghost
  }
  // Settled before Dropped is raised, so listeners find the final order and sizes. Dropped also
  // follows a deletion.
  SettleLayout(stackTransform.get());
  Dropped.Invoke(this);
}

void CommandNode::InitGhost() {
  if (ghost) return;
  Element* g = ghostTemplate ? ghostTemplate.Instantiate(element()) : element()->CreateChild("Ghost");
  if (!g) return;
  g->SetActive(false);
  g->localScale = {1, 1, 1};
  g->SetSize(element()->size());
  ghost = g;
}

bool CommandNode::GhostParked() const {
  const Element* g = ghost.get();
  // No ghost counts as parked, so wherever this is false the ghost pointer can be used.
  return !g || g->parent() == element();
}

void CommandNode::AddGhostToStack() {
  Element* g = ghost.get();
  Element* stack = stackTransform.get();
  if (!g || !stack) return;
  g->SetActive(true);
  g->SetParent(stack, true);
  g->SetAsLastSibling();
  g->localScale = {1, 1, 1};
  // Measured again because a Repeat may have grown or shrunk since InitGhost.
  g->SetSize(element()->size());
}

void CommandNode::RemoveGhostFromStack() {
  Element* g = ghost.get();
  if (!g) return;
  if (!GhostParked()) g->SetParent(element(), false);
  g->SetActive(false);
}

// Of every place the block could land (before each block, after the last block of each list,
// into an empty Repeat), the ghost takes the one where the block would then stand nearest to
// where it is held now (its top-left corner to the place's). Sideways counts half, and only up
// to a little more than a nesting step: a wobble does not nest a block, a block held far right
// of the code still goes by its height, and nearer in it is moved right to go into a Repeat,
// left to come out. The places are measured in the code as it would stand without the ghost,
// so moving the ghost moves none of them: the choice depends only on where the block is, never
// on the path the finger took, and a block held still keeps its ghost.
void CommandNode::PositionGhostInStack() {
  Element* stack = stackTransform.get();
  Element* g = ghost.get();
  if (!stack || !g) return;
  const engine::Rect own = element()->rect();
  const Vec2 held = element()->LocalToScreen({own.xMin(), own.yMax()});  // its top-left corner
  const engine::Rect stackRect = stack->WorldRect();
  const float scale = stack->size().x > 0 ? stackRect.width / stack->size().x : 1;

  // What closes up below the ghost when it goes: everything under its top rises by `room`.
  float ghostTop = std::numeric_limits<float>::infinity(), room = 0;
  if (!GhostParked() && g->activeSelf()) {
    Element* list = g->parent();
    const engine::Rect gr = g->WorldRect();
    ghostTop = gr.yMax() - 0.5f;
    const Element* before = nullptr;
    const Element* after = nullptr;
    bool passed = false;
    for (auto& child : list->children()) {
      if (child.get() == g) {
        passed = true;
      } else if (BlockOf(child.get())) {
        if (!passed) before = child.get();
        else if (!after) after = child.get();
      }
    }
    if (after) room = gr.yMax() - after->WorldRect().yMax();
    else if (before) room = before->WorldRect().yMin() - gr.yMin();
    else if (CommandNode* owner = OwnerOf(list))
      room = owner->element()->WorldRect().height - owner->originalSizeDelta.y * scale;
  }
  auto withoutGhost = [&](float y) { return y < ghostTop ? y + room : y; };
  auto indexOf = [&](const Element* e) {
    const int i = e->GetSiblingIndex();
    return g->parent() == e->parent() && g->GetSiblingIndex() < i ? i - 1 : i;  // counted without the ghost
  };

  struct Place {
    Element* list;
    int index;
    Vec2 corner;        // where the block's top-left corner would stand
    CommandNode* owner; // the Repeat it would enter, or null at the top level
  };
  std::vector<Place> places;
  std::function<void(Element*, CommandNode*)> collect = [&](Element* list, CommandNode* owner) {
    auto* group = list->GetComponent<engine::LinearLayoutGroup>();
    const float spacing = group ? group->spacing * scale : 0;
    const Element* last = nullptr;
    for (auto& child : list->children()) {
      CommandNode* block = BlockOf(child.get());
      if (!block) continue;
      const engine::Rect r = child->WorldRect();
      places.push_back({list, indexOf(child.get()), {r.xMin(), withoutGhost(r.yMax())}, owner});
      if (Element* holder = block->Holder()) collect(holder, block);
      last = child.get();
    }
    if (last) {
      const engine::Rect r = last->WorldRect();
      places.push_back({list, indexOf(last) + 1, {r.xMin(), withoutGhost(r.yMin()) - spacing}, owner});
    } else {
      const engine::Rect r = list->WorldRect();
      const engine::Padding pad = group ? group->padding : engine::Padding{};
      places.push_back({list, 0, {r.xMin() + pad.left * scale, withoutGhost(r.yMax()) - pad.top * scale}, owner});
    }
  };
  collect(stack, nullptr);

  auto nearest = [&](bool onlyAllowed) {
    const Place* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    int bestDepth = 0;
    for (const Place& place : places) {
      if (onlyAllowed && place.owner && !MayNest(this, place.owner)) continue;
      const float dx = SIDEWAYS_WEIGHT * std::min(std::abs(place.corner.x - held.x), SIDEWAYS_REACH * scale);
      const float dy = place.corner.y - held.y;
      const float distance = dx * dx + dy * dy;
      const int depth = place.owner ? place.owner->GetDepth() + 1 : 0;
      // A tie (an empty Repeat and the place after it stand level) goes to the shallower place.
      if (distance < bestDistance - 1 || (distance < bestDistance + 1 && depth < bestDepth)) {
        bestDistance = distance;
        bestDepth = depth;
        best = &place;
      }
    }
    return best;
  };
  const Place* place = nearest(false);
  // A Repeat refused where it is held is told so (every frame it stays there) and goes to the
  // nearest place it may take.
  if (place && place->owner && !CheckCanNest(this, place->owner)) place = nearest(true);
  if (!place) return;
  if (g->parent() == place->list && indexOf(g) == place->index) return;  // where it is
  engine::Log::Info(place->owner ? "Move into repeat" : "Move outside repeat");
  PlaceAt(g, place->list, place->index);
  SettleLayout(stack);
}

void CommandNode::AutoScroll(Vec2 p, float dt) {
  Element* viewport = viewportTransform.get();
  auto* scroll = viewport ? viewport->GetComponent<engine::ScrollView>() : nullptr;
  Element* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !content->parent()) return;
  const engine::Rect view = viewport->WorldRect();
  const float toTop = view.yMax() - p.y, toBottom = p.y - view.yMin();
  float speed = 0;  // canvas units per second; positive moves the code up (shows what is below)
  // Speed rises evenly from zero at the margin to full at the edge, so halfway into the margin
  // gives half speed. The clamp holds it at full beyond the edge.
  if (toTop < AUTO_SCROLL_MARGIN) speed = -AUTO_SCROLL_SPEED * (1 - std::max(0.0f, toTop) / AUTO_SCROLL_MARGIN);
  else if (toBottom < AUTO_SCROLL_MARGIN)
    speed = AUTO_SCROLL_SPEED * (1 - std::max(0.0f, toBottom) / AUTO_SCROLL_MARGIN);
  if (speed == 0) return;
  // The scroll view keeps the content within its ends.
  Element* parent = content->parent();
  // Subtracting the mapped origin leaves only the step, converted to the parent's scale.
  content->anchoredPosition += parent->ScreenToLocal({0, speed * dt}) - parent->ScreenToLocal({0, 0});
}

void CommandNode::ScaleTo(float scale, engine::Ease ease) {
  // A quick drop would otherwise leave the pick-up and drop tweens both driving the scale.
  if (m_scaleTween) m_scaleTween->Kill();
  m_scaleTween = engine::Tweens::Scale(element(), {scale, scale, scale}, SCALE_TIME);
  m_scaleTween->SetEase(ease);
}

void CommandNode::SetShadow(Vec2 distance, uint8_t alpha) {
  engine::Shadow* s = shadow.get();
  if (!s) return;
  s->effectDistance = distance;
  s->effectColor = {0, 0, 0, alpha};
  s->SetEnabled(alpha > 0);
}

// --- nesting -----------------------------------------------------------------------------------

int CommandNode::GetDepth() const {
  int depth = 0;
  const Element* stack = stackTransform.get();
  for (const Element* e = element()->parent(); e && e != stack; e = e->parent())
    if (NodeOn(e)) ++depth;
  return depth;
}

bool CommandNode::MayNest(const CommandNode* thisNode, const CommandNode* other) {
  int deepest = thisNode->IsRepeat() ? thisNode->GetDepth() : -1;
  if (Element* holder = thisNode->Holder()) {
    std::vector<CommandNode*> nested;
    CollectPreOrder(holder, nested);
    for (CommandNode* n : nested)
      if (n->IsRepeat()) deepest = std::max(deepest, n->GetDepth());
  }
  if (!other->IsRepeat()) return true;
  if (other->GetDepth() < thisNode->MaxDepth - deepest) return true;
  return !thisNode->IsRepeat();
}

bool CommandNode::CheckCanNest(CommandNode* thisNode, CommandNode* other) {
  if (MayNest(thisNode, other)) return true;
  thisNode->FailedToNest.Invoke(thisNode);
  return false;
}

// Alternates by nesting level, so a Repeat directly inside another gets the other colour.
engine::Color32 CommandNode::GetBackingColor() const { return m_backingColors[GetDepth() % 2]; }

void CommandNode::UpdateBlockSize(CommandNode* block) {
  if (!block || !block->IsRepeat()) return;
  Element* holder = block->m_holder.get();
  if (!holder) return;
  // The holder is laid out first, because its size is read below.
  LayOut(holder);
  Element* e = block->element();
  Vec2 size = block->originalSizeDelta;
  // A ghost counts as well, so an empty Repeat opens up while a block hovers in it.
  const bool grown = HasListChildren(holder);
  if (Element* backing = block->m_backing.get()) {
    backing->SetActive(grown);
    if (auto* image = backing->GetComponent<engine::Image>(); image && grown) image->color = block->GetBackingColor();
  }
  if (Element* connector = block->m_connector.get()) connector->SetActive(grown);
  if (grown) {
    const Vec2 held = holder->size();
    // The holder's offset plus its height: an offset of -80 and 120 of content give 200. The width
    // never falls below the original.
    size = {std::max(block->originalSizeDelta.x, held.x), std::abs(holder->anchoredPosition.y) + held.y};
  }
  // Makes the call from every Update cheap and stops the climb outwards once a size no longer
  // changes.
  if (e->size() == size) return;
  e->SetSize(size);
  // The list around it follows at once, and the Repeat that holds it grows with it.
  Element* list = e->parent();
  LayOut(list);
  UpdateBlockSize(OwnerOf(list));
}

void CommandNode::SettleLayout(Element* stack) {
  if (!stack) return;
  // Innermost first: each Repeat measures a holder whose blocks already have their sizes.
  struct Walk {
    static void Repeats(Element* list) {
      for (auto& child : list->children()) {
        CommandNode* block = BlockOf(child.get());
        if (!block || !block->IsRepeat()) continue;
        // Going down before measuring is what makes the order innermost first.
        if (Element* holder = block->Holder()) Repeats(holder);
        UpdateBlockSize(block);
      }
    }
  };
  Walk::Repeats(stack);
  // Needed even after the walk: taking out a plain block may change no Repeat's size, and then
  // nothing above has laid out the stack.
  engine::LayoutNow(stack);
}

// --- factory -----------------------------------------------------------------------------------

void CommandFactory::Bind(const Parts& parts) {
  m_blockTemplate = parts.blockTemplate;
  m_spawnParent = parts.spawnParent;
}

CommandNode* CommandFactory::CreateBlock() {
  Element* parent = m_spawnParent.get();
  if (!m_blockTemplate || !parent) return nullptr;
  Element* copy = m_blockTemplate.Instantiate(parent);
  CommandNode* block = copy ? copy->GetComponent<CommandNode>() : nullptr;
  if (!block) return nullptr;
  SetWorldPosition(copy, WorldPosition(element()));
  copy->localRotation = WorldRotation(element()) - WorldRotation(parent);
  data::CommandData record;
  record.id = data::Guid::NewGuid();
  record.function = block->Function();
  record.InitArguments();
  block->SetCommandData(record);
  // Held where the finger took the factory.
  block->InitialDrag(WorldPosition(copy) - Pointer().pointer().pressPosition);
  return block;
}

}  // namespace code
