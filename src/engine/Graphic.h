#pragma once
// Things that draw. A Graphic draws its element's rectangle; elements are drawn parent before
// children, children in sibling order, so later siblings are in front. An element with a
// Canvas component starts a drawing layer of its own; layers are drawn in ascending
// sortingOrder (ties in tree order), and hit testing goes the opposite way.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Renderer;

class Graphic : public Component {
 public:
  Color32 color = Color32::White();
  bool raycastTarget = true;

  // Draws with the element's world transform; `alpha` multiplies the colour's alpha
  // (the renderer passes the product of CanvasGroup alphas above).
  virtual void Draw(Renderer& renderer, const Affine& world, float alpha) = 0;
};

// Drawing layer with a sorting order (a screen's canvas).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

// Multiplies the alpha of everything below it; also stops hits while not interactable.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
};

// Clips the drawing and the hit testing of its descendants to its own rectangle (axis-aligned
// on screen).
class Mask : public Component {};

// Draws the element's graphic once more behind it, offset and tinted.
class Shadow : public Component {
 public:
  Color32 effectColor{0, 0, 0, 90};
  Vec2 effectDistance{6, -6};
};

// Draws the element's graphic four more times behind it, offset in each diagonal.
class Outline : public Component {
 public:
  Color32 effectColor{0, 0, 0, 255};
  Vec2 effectDistance{3, -3};
};

}  // namespace engine
