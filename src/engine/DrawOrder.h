#pragma once
// The order in which the live tree is drawn, shared by drawing and hit testing so that what is
// drawn on top is what gets hit first. Engine internal.
//
// Only what can show is listed: a graphic whose rectangle (with its shadow or outline) lies
// wholly outside the masks above it or outside the canvas is left out, so it is neither drawn
// nor hit, and a text left out is never rendered. An element out of sight is left out with its
// subtree once a look at the subtree's places and sizes alone finds nothing in sight in it (a
// child may stand outside its parent), so what lies out of sight costs the least it can. Sizes
// and transforms are carried down the walk, so each element is measured once. The walk also sums up what the listed graphics show
// (Summary), so the engine can tell a frame that would look like the last one.
#include <cstdint>
#include <vector>

#include "engine/Digest.h"
#include "engine/Math.h"

namespace engine {

class Element;

namespace detail {

struct DrawOp {
  enum Kind : uint8_t { Graphics, PushClip, PopClip };
  Kind kind;
  bool hitsPassThrough;  // a CanvasGroup above does not block raycasts: hits go to what lies beneath
  bool clipped;          // a Mask above in this layer clips to `clip`
  Element* element;
  Affine world;          // element's local -> canvas
  Rect rect;             // element's local rectangle
  Rect bounds;           // the rectangle's axis-aligned bounds on the canvas
  float alpha;           // product of the CanvasGroup alphas above (self included)
  Rect clip;             // PushClip: the mask's rectangle; Graphics: the intersection of the masks
};

struct DrawLayer {
  Element* root = nullptr;
  int sortingOrder = 0;
  int treeIndex = 0;
  std::vector<DrawOp> ops;
};

class DrawOrder {
 public:
  // Lists the live tree under `root` by layer; Layers() is then in drawing order.
  void Build(Element* root);
  const std::vector<const DrawLayer*>& Layers() const { return m_sorted; }
  // A digest of everything the listed graphics show: places, sizes, fades, clips, colours,
  // pictures, texts, effects and the layers' order.
  uint64_t Summary() const { return m_sum.value(); }

 private:
  struct State {
    Affine world;
    Rect rect;
    float alpha;
    bool hitsPassThrough;
    bool clipped;
    Rect clip;
    Rect view;  // what can show: the canvas within the masks above
  };
  void Visit(Element* e, const State& parent, int layer, bool layerRoot);
  int NewLayer(Element* root, int sortingOrder);

  std::vector<DrawLayer> m_layers;  // kept between builds for their capacity
  int m_used = 0;
  std::vector<const DrawLayer*> m_sorted;
  Rect m_canvas;
  engine::Digest m_sum;
};

}  // namespace detail
}  // namespace engine
