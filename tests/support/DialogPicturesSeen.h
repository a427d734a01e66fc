#pragma once
// What the dialog on top of the stack shows as pictures: each picture with its name in row
// order (the item first), the mark beside the item and the "+N" badge.
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "shell/DialogPictures.h"
#include "shell/MenuManager.h"

namespace testing_support {

struct SeenPicture {
  engine::TexturePtr picture;
  std::string name;
};

inline shell::DialogPictures* TopDialogPictures() {
  shell::Menu<void>* top = shell::MenuManager::Instance ? shell::MenuManager::Instance->Top() : nullptr;
  return top ? top->element()->GetComponent<shell::DialogPictures>() : nullptr;
}

inline std::vector<SeenPicture> DialogPicturesShown() {
  std::vector<SeenPicture> out;
  shell::DialogPictures* pictures = TopDialogPictures();
  if (!pictures) return out;
  for (const auto& e : pictures->Shown()) {
    if (!e || !e->activeInHierarchy()) continue;
    auto* image = e->FindDeep("Picture")->GetComponent<engine::Image>();
    auto* name = e->FindDeep("Name")->GetComponent<engine::Text>();
    out.push_back({image->texture, name->text});
  }
  return out;
}

inline std::vector<std::string> DialogPictureNames() {
  std::vector<std::string> out;
  for (const SeenPicture& p : DialogPicturesShown()) out.push_back(p.name);
  return out;
}

// The names of the row's shown marks and badge ("NoMark", "More"...), in row order.
inline std::vector<std::string> DialogMarksShown() {
  std::vector<std::string> out;
  shell::DialogPictures* pictures = TopDialogPictures();
  engine::Element* row = pictures ? pictures->element()->FindDeep("Pictures") : nullptr;
  if (!row || !row->activeInHierarchy()) return out;
  for (const auto& c : row->children())
    if (c->activeSelf() && !c->IsDestroying() && c->name != "DialogPicture") out.push_back(c->name);
  return out;
}

// Two pictures with the same pixels.
inline bool SamePixels(const engine::TexturePtr& a, const engine::TexturePtr& b) {
  return a && b && a->width() == b->width() && a->height() == b->height() && a->Pixels() == b->Pixels();
}

}  // namespace testing_support
