/*
 * Drives one document card through the elements handed to Bind. The card keeps no copy of its
 * name, picture or selection: the getters read them back from the elements the setters wrote to.
 * Before Bind, or when an element is gone, setters do nothing and getters return an empty result.
 */
#include "shell/FileIcon.h"

namespace shell {

namespace {

void Rebind(engine::Button* button, const std::function<void()>& action) {
  if (!button) return;
  // Listeners are cleared first, so binding again replaces the old action instead of running both.
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.AddListener(action);
}

}  // namespace

void FileIcon::Bind(const Parts& parts) {
  previewImage = parts.previewImage;
  nameText = parts.nameText;
  editButton = parts.editButton;
  duplicateButton = parts.duplicateButton;
  deleteButton = parts.deleteButton;
  selectButton = parts.selectButton;
  selectedOverlay = parts.selectedOverlay;
}

void FileIcon::SetActions(const Actions& actions) {
  Rebind(editButton.get(), actions.edit);
  Rebind(duplicateButton.get(), actions.duplicate);
  Rebind(deleteButton.get(), actions.remove);
  Rebind(selectButton.get(), actions.select);
}

void FileIcon::SetPicture(engine::TexturePtr picture) {
  // A card without a picture shows its checkerboard, not a plain white rectangle.
  if (engine::Image* image = previewImage.get()) image->texture = picture ? std::move(picture) : engine::EmptyPicture();
}

// The checkerboard that SetPicture puts in for a missing picture is reported as none, so a caller
// never takes it for a real one.
engine::TexturePtr FileIcon::Picture() const {
  engine::Image* image = previewImage.get();
  return image && image->texture != engine::EmptyPicture() ? image->texture : nullptr;
}

void FileIcon::SetName(const std::string& name) {
  if (engine::Text* text = nameText.get()) text->SetText(name);
}

const std::string& FileIcon::Name() const {
  // The function returns a reference, so the empty name needs an object that outlives the call.
  static const std::string none;
  engine::Text* text = nameText.get();
  return text ? text->text : none;
}

void FileIcon::SetSelectable(bool selectable) {
  engine::Button* button = selectButton.get();
  if (!button) return;
  button->element()->SetActive(selectable);
  button->SetInteractable(selectable);
}

void FileIcon::SetSelected(bool selected) {
  if (engine::Element* overlay = selectedOverlay.get()) overlay->SetActive(selected);
}

bool FileIcon::IsSelected() const {
  engine::Element* overlay = selectedOverlay.get();
  return overlay && overlay->activeSelf();
}

}  // namespace shell
