#pragma once
// The order in which the live tree is drawn, shared by drawing and hit testing so that what is
// drawn on top is what gets hit first. Engine internal.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Element;

namespace detail {

struct DrawOp {
  enum Kind : uint8_t { Graphics, PushClip, PopClip };
  Kind kind;
  Element* element;
  Affine world;      // element's local -> canvas
  float alpha;       // product of the CanvasGroup alphas above (self included)
  bool hitsPassThrough;  // a CanvasGroup above does not block raycasts: hits go to what lies beneath
  bool clipped;      // a Mask above in this layer clips to `clip`
  Rect clip;         // PushClip: the mask's rectangle; Graphics: the intersection of the masks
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

 private:
  struct State {
    Affine world;
    float alpha;
    bool hitsPassThrough;
    bool clipped;
    Rect clip;
  };
  void Visit(Element* e, const State& parent, int layer, bool layerRoot);
  int NewLayer(Element* root, int sortingOrder);

  std::vector<DrawLayer> m_layers;  // kept between builds for their capacity
  int m_used = 0;
  std::vector<const DrawLayer*> m_sorted;
};

}  // namespace detail
}  // namespace engine
