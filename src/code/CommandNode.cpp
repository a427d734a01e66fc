#include "code/CommandNode.h"

#include <algorithm>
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

float WorldRotation(const Element* e) {
  float r = 0;
  for (; e; e = e->parent()) r += e->localRotation;
  return r;
}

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

void CommandNode::CollectPreOrder(const Element* list, std::vector<CommandNode*>& out) {
  for (auto& child : list->children()) {
    CommandNode* block = BlockOf(child.get());
    if (!block) continue;
    out.push_back(block);
    if (Element* holder = block->Holder()) CollectPreOrder(holder, out);
  }
}

template <class F>
bool CommandNode::VisitPlaced(const Element* list, const engine::Affine& world, const engine::Rect& rect, F&& visit) {
  for (auto& child : list->children()) {
    CommandNode* block = BlockOf(child.get());
    if (!block) continue;
    const engine::Affine blockWorld = world * child->LocalToParentIn(rect);
    const engine::Rect blockRect = child->RectIn(rect.size());
    if (visit(block, blockWorld, blockRect)) return true;
    if (const Element* holder = block->Holder();
        holder && VisitPlaced(holder, blockWorld * holder->LocalToParentIn(blockRect), holder->RectIn(blockRect.size()),
                              visit))
      return true;
  }
  return false;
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
    e->SetParent(viewport, true);
    e->localRotation = 0;
    if (GhostParked()) AddGhostToStack();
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
  dragOffset = WorldPosition(e) - data.position;
  StartDrag();
}

void CommandNode::HandDragUp(engine::PointerEventData& data) {
  for (Element* above = element()->parent(); above; above = above->parent()) {
    for (auto& c : above->components()) {
      if (!c->enabled()) continue;
      auto* begin = dynamic_cast<engine::IBeginDragHandler*>(c.get());
      if (begin && dynamic_cast<engine::IDragHandler*>(c.get())) {
        data.pointerDrag = above;
        begin->OnBeginDrag(data);
        return;
      }
    }
  }
  data.pointerDrag = nullptr;
}

void CommandNode::InitialDrag(Vec2 offset) {
  InitGhost();
  dragOffset = offset;
  SetWorldPosition(element(), Pointer().pointerPosition() + dragOffset);
  StartDrag();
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
    const int index = g->GetSiblingIndex();
    RemoveGhostFromStack();
    e->SetParent(list, true);
    e->SetSiblingIndex(index);
    e->localRotation = 0;
  } else {
    e->Destroy();  // with every block nested in it, and its ghost
  }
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
  g->SetSize(element()->size());
}

void CommandNode::RemoveGhostFromStack() {
  Element* g = ghost.get();
  if (!g) return;
  if (!GhostParked()) g->SetParent(element(), false);
  g->SetActive(false);
}

void CommandNode::PositionGhostInStack() {
  Element* stack = stackTransform.get();
  Element* g = ghost.get();
  if (!stack || !g) return;
  const Vec2 p = Pointer().pointerPosition();
  // The blocks in pre-order until one takes the ghost: it is placed at most once, at the end.
  int i = 0;
  auto place = [&](CommandNode* b, const engine::Affine& toWorld, const engine::Rect& r) {
    if (!toWorld.Invertible()) return false;
    const float y = toWorld.Inverse().Apply(p).y;
    Element* be = b->element();
    Element* list = be->parent();
    if (y > r.yMin() && y < r.yMax()) {
      const float h = r.yMax() - 0.5f * originalSizeDelta.y;
      if (b->IsRepeat() && h > y && CheckCanNest(this, b)) {
        if (HasListChildren(b->Holder())) {
          ++i;
          return false;  // the nested block under the pointer decides
        }
        engine::Log::Info("Move into repeat");
        PlaceAt(g, b->Holder(), 0);
        return true;
      }
      engine::Log::Info("Move outside repeat");
      int index = be->GetSiblingIndex();
      if (g->parent() == list && g->GetSiblingIndex() < index) --index;
      PlaceAt(g, list, y < h ? index + 1 : index);
      return true;
    }
    if (i == 0 && y > r.yMax() && be->GetSiblingIndex() == 0) {
      PlaceAt(g, list, 0);
      engine::Log::Info("Moved to first");
      return true;
    }
    if (list == stack && be->GetSiblingIndex() == stack->childCount() - 1 && y < r.yMin()) {
      int index = be->GetSiblingIndex();
      if (g->parent() == list && g->GetSiblingIndex() < index) --index;
      PlaceAt(g, list, index + 1);
      engine::Log::Info("Moved to last");
      return true;
    }
    ++i;
    return false;
  };
  VisitPlaced(stack, stack->LocalToWorld(), stack->rect(), place);
}

void CommandNode::AutoScroll(Vec2 p, float dt) {
  Element* viewport = viewportTransform.get();
  auto* scroll = viewport ? viewport->GetComponent<engine::ScrollView>() : nullptr;
  Element* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !content->parent()) return;
  const engine::Rect view = viewport->WorldRect();
  const float toTop = view.yMax() - p.y, toBottom = p.y - view.yMin();
  float speed = 0;  // canvas units per second; positive moves the code up (shows what is below)
  if (toTop < AUTO_SCROLL_MARGIN) speed = -AUTO_SCROLL_SPEED * (1 - std::max(0.0f, toTop) / AUTO_SCROLL_MARGIN);
  else if (toBottom < AUTO_SCROLL_MARGIN)
    speed = AUTO_SCROLL_SPEED * (1 - std::max(0.0f, toBottom) / AUTO_SCROLL_MARGIN);
  if (speed == 0) return;
  // The scroll view keeps the content within its ends.
  Element* parent = content->parent();
  content->anchoredPosition += parent->ScreenToLocal({0, speed * dt}) - parent->ScreenToLocal({0, 0});
}

void CommandNode::ScaleTo(float scale, engine::Ease ease) {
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

bool CommandNode::CheckCanNest(CommandNode* thisNode, CommandNode* other) {
  int deepest = thisNode->IsRepeat() ? thisNode->GetDepth() : -1;
  if (Element* holder = thisNode->Holder()) {
    std::vector<CommandNode*> nested;
    CollectPreOrder(holder, nested);
    for (CommandNode* n : nested)
      if (n->IsRepeat()) deepest = std::max(deepest, n->GetDepth());
  }
  if (!other->IsRepeat()) return true;
  if (other->GetDepth() < thisNode->MaxDepth - deepest) return true;
  if (!thisNode->IsRepeat()) return true;
  thisNode->FailedToNest.Invoke(thisNode);
  return false;
}

engine::Color32 CommandNode::GetBackingColor() const { return m_backingColors[GetDepth() % 2]; }

void CommandNode::UpdateBlockSize(CommandNode* block) {
  if (!block || !block->IsRepeat()) return;
  Element* holder = block->m_holder.get();
  if (!holder) return;
  LayOut(holder);
  Element* e = block->element();
  Vec2 size = block->originalSizeDelta;
  const bool grown = HasListChildren(holder);
  if (Element* backing = block->m_backing.get()) {
    backing->SetActive(grown);
    if (auto* image = backing->GetComponent<engine::Image>(); image && grown) image->color = block->GetBackingColor();
  }
  if (Element* connector = block->m_connector.get()) connector->SetActive(grown);
  if (grown) {
    const Vec2 held = holder->size();
    size = {std::max(block->originalSizeDelta.x, held.x), std::abs(holder->anchoredPosition.y) + held.y};
  }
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
        if (Element* holder = block->Holder()) Repeats(holder);
        UpdateBlockSize(block);
      }
    }
  };
  Walk::Repeats(stack);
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
  block->InitialDrag({0, 0});
  return block;
}

}  // namespace code
