#pragma once
// Things that draw. A Graphic draws its element's rectangle; elements are drawn parent before
// children, children in sibling order, so later siblings are in front. An element with a
// Canvas component starts a drawing layer of its own; layers are drawn in ascending
// sortingOrder (ties in tree order), and hit testing goes the opposite way.
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Digest.h"
#include "engine/Math.h"

namespace engine {

class Renderer;

class Graphic : public Component {
 public:
  Graphic() : Component(Kind::Graphic) {}

  Color32 color = Color32::White();
  bool raycastTarget = true;

  // Draws with the element's world transform; `alpha` multiplies the colour's alpha
  // (the renderer passes the product of CanvasGroup alphas above).
  virtual void Draw(Renderer& renderer, const Affine& world, float alpha) = 0;

  // Folds in what Draw shows besides the element's place and size: the colour here; a graphic
  // that draws from more (a picture, a text) adds that too. A frame in which every graphic
  // shown keeps its digest, place and size is not drawn again; a graphic that cannot sum up
  // what it draws asks the engine for a redraw when it changes (Engine::RequestRedraw).
  virtual void AddToDigest(Digest& digest) const { digest.Add(color); }
};

// Drawing layer with a sorting order (a screen's canvas).
class Canvas : public Component {
 public:
  Canvas() : Component(Kind::Canvas) {}
  ~Canvas() override { Forget(); }
  int sortingOrder = 0;

  // The canvases enabled on elements active in the live tree: the layers drawn now.
  static const std::vector<Canvas*>& Live() { return Registry(); }
  void OnEnable() override { Registry().push_back(this); }
  void OnDisable() override { Forget(); }

 private:
  static std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> live;
    return live;
  }
  void Forget() { std::erase(Registry(), this); }
};

// Multiplies the alpha of everything below it; also stops hits while not interactable.
class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(Kind::CanvasGroup) {}
  float alpha = 1;
  bool blocksRaycasts = true;
};

// Clips the drawing and the hit testing of its descendants to its own rectangle (axis-aligned
// on screen), grown by `padding` canvas units on each side. Out of sight, it holds nothing in
// sight but the layers in it, so its subtree is not walked.
class Mask : public Component {
 public:
  Mask() : Component(Kind::Mask) {}
  float padding = 0;
};

// A copy of the element's graphic drawn behind it, offset and tinted (Shadow, Outline).
class Effect : public Component {
 public:
  Color32 effectColor;
  Vec2 effectDistance;

 protected:
  Effect(Color32 color, Vec2 distance) : Component(Kind::Effect), effectColor(color), effectDistance(distance) {}
};

// Draws the element's graphic once more behind it, offset and tinted.
class Shadow : public Effect {
 public:
  Shadow() : Effect({0, 0, 0, 90}, {6, -6}) {}
};

// Draws the element's graphic four more times behind it, offset in each diagonal.
class Outline : public Effect {
 public:
  Outline() : Effect({0, 0, 0, 255}, {3, -3}) {}
};

}  // namespace engine
