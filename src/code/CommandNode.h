#pragma once
// A command block of the code editor: one CommandData record shown as a block that a finger
// drags into the block stack, nests inside Repeat blocks and drags out again to delete it.
//
// The block owns its record (a copy); the editor copies the records back into the actor's
// list when it saves, so nothing here points into a document. Arguments are written only
// through SetInt and SetString, which raise the change events the argument displays follow.
//
// A drag starts on the block's top band (tested at the point where the finger went down, the
// drag itself begins a threshold later); a press lower down, on the body of a grown Repeat,
// hands the drag on to what lies above (the code area's scroll view). While dragged the block
// follows the pointer every frame on a drawing layer of its own (on top, unclipped), a ghost
// shows where it will land, and letting go puts it there, or deletes it outside the code area.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Tween.h"

namespace code {

template <class T>
struct ArgumentEventArgs {
  std::string name;  // the argument's name
  T value;           // its new value
};

// "Move", "Repeat", ... for the kinds of the model; empty for any other value.
std::string CommandFunctionName(data::CommandFunction function);
// The resource name of a kind's block template: "Prefabs/CommandBlocks/" + the kind's name.
std::string BlockResourceName(data::CommandFunction function);

// Block templates by resource name; the content hands them to the code editor.
using BlockTemplates = std::map<std::string, engine::Prefab>;

class CommandNode : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler {
 public:
  static constexpr int DEFAULT_MAX_DEPTH = 3;
  static constexpr float DRAG_SCALE = 1.1f;
  static constexpr float SCALE_TIME = 0.2f;
  static constexpr engine::Vec2 DRAG_SHADOW_DISTANCE{4, -6};
  static constexpr uint8_t DRAG_SHADOW_ALPHA = 64;  // black at 0.25
  static constexpr float TREMBLE_DEGREES = 0.5f;
  // How a place's sideways distance from the held block counts: at this weight, and only up
  // to a little more than a Repeat's nesting step (canvas units).
  static constexpr float SIDEWAYS_WEIGHT = 0.5f;
  static constexpr float SIDEWAYS_REACH = 60;
  static constexpr float GROW_FROM = 0.2f;
  static constexpr float GROW_TIME = 0.4f;
  // A dragged block this close to the code area's top or bottom edge scrolls the code, faster
  // the closer it gets.
  static constexpr float AUTO_SCROLL_MARGIN = 120;
  static constexpr float AUTO_SCROLL_SPEED = 900;  // units per second at the very edge

  // What the block's element template hands in.
  struct Parts {
    engine::Prefab ghostTemplate;
    data::CommandData commandData;       // its function is the template's kind
    // Backing of a Repeat, by the parity of its depth: [0] even (the top level), [1] odd.
    engine::Color32 backingColors[2];
  };
  void Bind(const Parts& parts);

  // Raised when the block is bound to another record.
  engine::Event<CommandNode*> DataChanged;
  // Raised when this (dragged) Repeat may not enter the Repeat under the pointer.
  engine::Event<CommandNode*> FailedToNest;

 private:
  engine::Vec2 dragOffset;
  engine::Ref<engine::Shadow> shadow;
  bool m_dragging = false;
  engine::Element* rectTransform = nullptr;
  engine::Ref<engine::Element> stackTransform;
  engine::Ref<engine::Element> viewportTransform;
  engine::Ref<engine::Element> canvasTransform;
  bool m_inViewport = false;
  engine::Ref<engine::Element> ghost;
  engine::Prefab ghostTemplate;
  engine::Vec2 originalSizeDelta;
  data::CommandData m_commandData;
  int MaxDepth = DEFAULT_MAX_DEPTH;

 public:
  engine::Event<CommandNode*, const ArgumentEventArgs<int>&> IntValueChanged;
  engine::Event<CommandNode*, const ArgumentEventArgs<std::string>&> StringValueChanged;
  // The editor's hooks: a drag began, and the block was let go (placed, or deleted outside).
  engine::Event<CommandNode*> DragStarted;
  engine::Event<CommandNode*> Dropped;

  // --- the record -------------------------------------------------------------------------
  const data::CommandData& GetCommandData() const { return m_commandData; }
  // Raises DataChanged when the record differs from the one held.
  void SetCommandData(const data::CommandData& record);
  // The kind's default arguments, quietly: the displays keep their template look.
  void InitArguments() { m_commandData.InitArguments(); }
  // Where the record stands in the saved list (its parent's id); quiet.
  void SetParentId(const data::Guid& parent) { m_commandData.parent = parent; }
  data::CommandFunction Function() const { return m_commandData.function; }
  bool IsRepeat() const { return m_commandData.function == data::CommandFunction::Repeat; }

  void SetInt(const std::string& arg, int value);
  void SetString(const std::string& arg, const std::string& value);
  // Takes the argument out of the record (raising StringValueChanged with an empty value).
  void RemoveString(const std::string& arg);
  bool GetInt(const std::string& arg, int& value) const;
  bool GetString(const std::string& arg, std::string& value) const;

  // --- the editor's elements --------------------------------------------------------------
  void SetEditorElements(engine::Element* canvas, engine::Element* stack, engine::Element* viewport);
  engine::Element* RectTransform() const { return rectTransform; }
  engine::Element* Ghost() const { return ghost.get(); }
  int GetMaxDepth() const { return MaxDepth; }
  engine::Vec2 OriginalSizeDelta() const { return originalSizeDelta; }

  // --- dragging ---------------------------------------------------------------------------
  bool IsDragging() const { return m_dragging; }
  bool InViewport() const { return m_inViewport; }
  // Makes the ghost, parked inactive under the block (not in any list).
  void InitGhost();
  // Starts the drag of a block just made under the pointer (the palette's), held `offset` from
  // its top-left corner (the corner minus the pointer).
  void InitialDrag(engine::Vec2 offset);
  // A block just put in its place without a drag (a tap on the palette) grows in there.
  void GrowIn();

  // --- nesting ----------------------------------------------------------------------------
  // Enclosing blocks between this block and the block stack (0 at the top level or dragged).
  int GetDepth() const;
  // Whether the dragged block `thisNode` may enter the Repeat `other`; raises FailedToNest on
  // `thisNode` when a Repeat is refused.
  static bool CheckCanNest(CommandNode* thisNode, CommandNode* other);
  // The same answer, telling no one.
  static bool MayNest(const CommandNode* thisNode, const CommandNode* other);
  engine::Color32 GetBackingColor() const;
  // Grows a Repeat around its holder (nothing for other kinds) and lays out its parent list.
  static void UpdateBlockSize(CommandNode* block);
  // Every Repeat in the list grown around its content, innermost first, and the list laid out:
  // the tree settled at once.
  static void SettleLayout(engine::Element* stack);
  // The Repeat's holder of nested blocks (null for other kinds).
  engine::Element* Holder() const { return m_holder.get(); }
  // The blocks of a list (the block stack or a holder) in depth-first pre-order: a block, the
  // blocks nested in it, its next sibling. The ghost and blocks going away are left out.
  static void CollectPreOrder(const engine::Element* list, std::vector<CommandNode*>& out);
  // The Repeat whose holder `list` is, or null (the block stack, or no list at all).
  static CommandNode* OwnerOf(const engine::Element* list);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData&) override {}

 private:
  void StartDrag();
  void Drop();
  void AddGhostToStack();
  void RemoveGhostFromStack();
  void PositionGhostInStack();
  bool GhostParked() const;
  void AutoScroll(engine::Vec2 pointer, float dt);
  void ScaleTo(float scale, engine::Ease ease);
  void SetShadow(engine::Vec2 distance, uint8_t alpha);
  // Gives the drag to the nearest drag handler above (a Repeat's body is not a handle).
  void HandDragUp(engine::PointerEventData& data);
  // What a Repeat's growing reads: the tree's structure, its own size, its holder's place and
  // size and the sizes of what the holder holds.
  uint64_t BodyDigest() const;

  engine::Color32 m_backingColors[2];
  engine::Ref<engine::Element> m_holder;     // "BlockHolder" (Repeat)
  engine::Ref<engine::Element> m_backing;    // "Backing" (Repeat)
  engine::Ref<engine::Element> m_connector;  // "Connector" (Repeat)
  engine::Ref<engine::Canvas> m_layer;       // on while dragged: drawn on top, unclipped
  engine::TweenPtr m_scaleTween;
  uint64_t m_laidOutBody = 0;  // BodyDigest() after the Repeat last grew around its body
};

// A palette element that copies a block template under `spawnParent` when a drag begins on it
// and starts dragging the copy. Each copy gets a record of its own (a new id and the kind's
// defaults), so two copies never share an identity.
class CommandFactory : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  struct Parts {
    engine::Prefab blockTemplate;
    engine::Element* spawnParent = nullptr;
  };
  void Bind(const Parts& parts);

  CommandNode* CreateBlock();

  void OnBeginDrag(engine::PointerEventData&) override { CreateBlock(); }
  void OnDrag(engine::PointerEventData&) override {}

 private:
  engine::Prefab m_blockTemplate;
  engine::Ref<engine::Element> m_spawnParent;
};

}  // namespace code
