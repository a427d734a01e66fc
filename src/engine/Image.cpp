/*
 * Turns a picture or plain colour rectangle into quads, with the element's shadow and outline
 * copies drawn first. Image works out one rectangle and one uv rectangle, fitting the aspect and
 * then cutting the fill, and hands a drawing callback to DrawWithEffects, which calls it once per
 * copy and last for the graphic itself. RawImage takes the same path without fitting or filling.
 * The digest methods must keep pace with what Draw reads from its members, since an unchanged
 * digest can leave a frame undrawn.
 */
#include "engine/Image.h"

#include "engine/Renderer.h"

namespace engine {

namespace detail {

namespace {
uint8_t Scale(uint8_t a, float f) { return uint8_t(Clamp(a * f, 0, 255) + 0.5f); }

Affine Offset(const Affine& world, Vec2 d) { return Affine{1, 0, 0, 1, d.x, d.y} * world; }
}  // namespace

// Copies come out in component order and the graphic last, so it covers them. With colour alpha
// 128 and `alpha` 0.5, effectAlpha is about 0.25, so a shadow of alpha 90 is drawn at 23 and the
// graphic at 64. At zero the copies are skipped, yet `draw` still runs once for the graphic.
void DrawWithEffects(const Element* element, const Affine& world, Color32 color, float alpha, const DrawShape& draw) {
  alpha = Clamp(alpha, 0, 1);
  // Effects fade with the graphic itself.
  float effectAlpha = alpha * color.a / 255.0f;
  if (element && effectAlpha > 0) {
    for (auto& c : element->components()) {
      if (!c->enabled()) continue;
      if (auto* shadow = dynamic_cast<const Shadow*>(c.get())) {
        Color32 ec = shadow->effectColor;
        ec.a = Scale(ec.a, effectAlpha);
        draw(Offset(world, shadow->effectDistance), ec);
      } else if (auto* outline = dynamic_cast<const Outline*>(c.get())) {
        Color32 ec = outline->effectColor;
        ec.a = Scale(ec.a, effectAlpha);
        Vec2 d = outline->effectDistance;
        const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (Vec2 o : offsets) draw(Offset(world, o), ec);
      }
    }
  }
  color.a = Scale(color.a, alpha);
  draw(world, color);
}

}  // namespace detail

namespace {

// Cuts the rectangle and its uv to the filled part; false when nothing is left.
bool ApplyFill(float amount, Image::FillMethod method, bool fromEnd, Rect& rect, Rect& uv) {
  float f = Clamp(amount, 0, 1);
  if (f <= 0) return false;
  if (f >= 1) return true;
  if (method == Image::FillMethod::Horizontal) {
    // The shift uses the full width, so it must come before the width is cut. A rectangle at x 0,
    // 100 wide, filled 0.25 from the end becomes x 75, width 25, and uv 0..1 becomes 0.75..1, so
    // the picture is cropped, not squeezed.
    if (fromEnd) {
      rect.x += rect.width * (1 - f);
      uv.x += uv.width * (1 - f);
    }
    rect.width *= f;
    uv.width *= f;
  } else {
    if (fromEnd) {
      rect.y += rect.height * (1 - f);
      uv.y += uv.height * (1 - f);
    }
    rect.height *= f;
    uv.height *= f;
  }
  return true;
}

// The largest rectangle of the picture's shape centred inside `rect`.
Rect FitAspect(Rect rect, float aspect) {
  if (aspect <= 0 || rect.height <= 0 || rect.width <= 0) return rect;
  Vec2 c = rect.center();
  // A 200 x 100 rectangle with aspect 1 is too wide: the height stays and the width becomes 100,
  // starting 50 further in.
  if (rect.width / rect.height > aspect) {
    float w = rect.height * aspect;
    return Rect{c.x - w * 0.5f, rect.y, w, rect.height};
  }
  float h = rect.width / aspect;
  return Rect{rect.x, c.y - h * 0.5f, rect.width, h};
}

}  // namespace

void Image::Draw(Renderer& renderer, const Affine& world, float alpha) {
  Element* e = element();
  if (!e) return;
  Rect rect = e->rect();
  Rect uv = uvRect;
  Texture* tex = texture.get();
  // The shape comes from the part shown, not the whole texture; the absolute value lets a mirrored
  // (negative) uv size still give a usable aspect. Fitting precedes the fill, so the fraction is
  // of the fitted picture.
  if (tex && preserveAspect && tex->height() > 0 && uv.height != 0)
    rect = FitAspect(rect, std::abs((tex->width() * uv.width) / (tex->height() * uv.height)));
  if (!ApplyFill(fillAmount, fillMethod, fillFromEnd, rect, uv)) return;
  float radius = cornerRadius;
  detail::DrawWithEffects(e, world, color, alpha, [&](const Affine& w, Color32 c) {
    if (tex) renderer.DrawQuad(w, rect, tex, uv, c);
    else if (radius > 0) renderer.DrawRoundedRect(w, rect, radius, c);
    else renderer.DrawQuad(w, rect, static_cast<Texture*>(nullptr), uv, c);
  });
}

namespace {
// A picture counts by its identity and its pixels' version (Texture::Apply moves it on).
void AddPicture(Digest& digest, const Texture* picture) {
  digest.Add(picture);
  digest.Add(picture ? picture->Version() : uint64_t(0));
}
}  // namespace

// Covers every Image member that Draw reads, the colour through the base; a new one that alters
// the drawing belongs here too.
void Image::AddToDigest(Digest& digest) const {
  Graphic::AddToDigest(digest);
  AddPicture(digest, texture.get());
  digest.Add(uvRect);
  digest.Add(cornerRadius);
  digest.Add(preserveAspect);
  digest.Add(fillAmount);
  digest.Add(fillMethod);
  digest.Add(fillFromEnd);
}

void RawImage::AddToDigest(Digest& digest) const {
  Graphic::AddToDigest(digest);
  AddPicture(digest, texture.get());
  digest.Add(uvRect);
}

void RawImage::Draw(Renderer& renderer, const Affine& world, float alpha) {
  Element* e = element();
  if (!e) return;
  Rect rect = e->rect();
  Texture* tex = texture.get();
  detail::DrawWithEffects(e, world, color, alpha,
                          [&](const Affine& w, Color32 c) { renderer.DrawQuad(w, rect, tex, uvRect, c); });
}

}  // namespace engine
