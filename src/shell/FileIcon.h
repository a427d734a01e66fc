#pragma once
// The document card: a picture of the document, its name, the buttons that act on it (edit,
// duplicate, delete, select) and an overlay that marks the chosen document. The libraries show
// their characters and backgrounds on it, the story editor its scenes, the cast choice its
// characters and the tile editor the frames of a tile.
//
// The four buttons are plain Buttons that the screen binds; the template adds no listener to
// them. SetActions removes every listener of the four and binds the given actions, so a card
// that is relabelled (the tile editor's cards after a deletion) never runs an old action. The
// picture is a button too, the biggest target on the card, for the screens that give it an
// action (the libraries: it opens the document); without one it takes no press at all.
//
// SetPicture shows a picture as it is. A shared picture (a frame image of the asset store's
// texture table) shows every saved change at once. A picture made for the card (a background's
// picture) is then held by the card alone, so it is freed when it is replaced or the card is
// destroyed.
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Texture.h"

namespace shell {

class FileIcon : public engine::Component {
 public:
  // What the element template hands in, in field order.
  struct Parts {
    engine::Image* previewImage = nullptr;
    engine::Button* pictureButton = nullptr;    // the picture's frame; off until SetActions gives it one
    engine::Text* nameText = nullptr;
    engine::Button* editButton = nullptr;
    engine::Button* duplicateButton = nullptr;
    engine::Button* deleteButton = nullptr;
    engine::Button* selectButton = nullptr;     // hidden until SetSelectable(true)
    engine::Element* selectedOverlay = nullptr; // hidden until SetSelected(true)
  };
  void Bind(const Parts& parts);

  // What the buttons do; an empty action leaves its button unbound (it stays as shown).
  struct Actions {
    std::function<void()> edit = nullptr;
    std::function<void()> duplicate = nullptr;
    std::function<void()> remove = nullptr;  // the delete button
    std::function<void()> select = nullptr;
    std::function<void()> open = nullptr;  // a tap on the picture; none: the picture takes no taps
  };
  // Unbinds all four buttons and the picture, then binds these.
  void SetActions(const Actions& actions);

  // Shows `picture` (none: nothing, over the card's checkerboard).
  void SetPicture(engine::TexturePtr picture);
  engine::TexturePtr Picture() const;  // none while it shows nothing
  void SetName(const std::string& name);
  const std::string& Name() const;

  // Select mode: the select button shown and tappable, or hidden.
  void SetSelectable(bool selectable);
  // The overlay that marks the chosen document.
  void SetSelected(bool selected);
  bool IsSelected() const;

  engine::Image* PreviewImage() const { return m_previewImage.get(); }
  engine::Button* PictureButton() const { return m_pictureButton.get(); }
  engine::Text* NameText() const { return m_nameText.get(); }
  engine::Button* EditButton() const { return m_editButton.get(); }
  engine::Button* DuplicateButton() const { return m_duplicateButton.get(); }
  engine::Button* DeleteButton() const { return m_deleteButton.get(); }
  engine::Button* SelectButton() const { return m_selectButton.get(); }
  engine::Element* SelectedOverlay() const { return m_selectedOverlay.get(); }

 private:
  engine::Ref<engine::Image> m_previewImage;
  engine::Ref<engine::Button> m_pictureButton;
  engine::Ref<engine::Text> m_nameText;
  engine::Ref<engine::Button> m_editButton;
  engine::Ref<engine::Button> m_duplicateButton;
  engine::Ref<engine::Button> m_deleteButton;
  engine::Ref<engine::Button> m_selectButton;
  engine::Ref<engine::Element> m_selectedOverlay;
};

}  // namespace shell
