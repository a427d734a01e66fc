#pragma once
// What a dialog is about, as pictures, so a child sees it without reading: the item's own
// picture first, then a mark (a "no" for a refusal, the trash for a deletion...), then what
// stops the action (the stories or scenes that use the item), each with its name. The sentence
// stays beneath as a caption. A dialog shown without pictures keeps its plain shape.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Text.h"
#include "engine/Texture.h"

namespace shell {

struct DialogPicture {
  engine::TexturePtr picture;  // as the item's card shows it; none: an empty frame
  std::string name;
};

// The mark between the item and what follows it: the icon of the button the child tapped.
enum class DialogMark { No, Delete, Swap, Clear };

class DialogPictures : public engine::Component {
 public:
  // The box and caption geometry while pictures show; the plain one is the template's own.
  struct Shape {
    engine::Vec2 boxSize;
    float captionTop = 0;     // below the face's top edge
    float captionHeight = 0;
    float captionFont = 0;
  };

  // What the element template hands in, in field order.
  struct Parts {
    engine::Element* box = nullptr;     // grows to `pictured.boxSize`
    engine::Text* caption = nullptr;    // hangs from the face's top edge
    engine::Element* row = nullptr;     // a horizontal layout, hidden until pictures show
    engine::Prefab pictureTemplate;     // a framed picture: children "Picture" (Image) and "Name" (Text)
    std::vector<engine::Element*> marks;  // in the row, one per DialogMark, all hidden
    engine::Element* more = nullptr;    // a "+N" badge in the row, hidden; its first text is the N
    int fitting = 4;                    // how many pictures fit beside the item and its mark
    Shape pictured;
  };
  void Bind(const Parts& parts);

  // Shows `pictures` (the item first, then what stops it) with `mark` after the item; none:
  // the plain dialog. More pictures than fit show the first ones and "+" with how many more.
  void Show(const std::vector<DialogPicture>& pictures, DialogMark mark);

  // The pictures shown now, in row order (the item first).
  const std::vector<engine::Ref<engine::Element>>& Shown() const { return m_shown; }

 private:
  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Text> m_caption;
  engine::Ref<engine::Element> m_row;
  engine::Prefab m_pictureTemplate;
  std::vector<engine::Ref<engine::Element>> m_marks;
  engine::Ref<engine::Element> m_more;
  int m_fitting = 4;
  Shape m_pictured;
  Shape m_plain;  // read from the parts at Bind
  std::vector<engine::Ref<engine::Element>> m_shown;
};

}  // namespace shell
