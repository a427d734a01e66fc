/*
 * Drives a document card whose visible parts also hold its state: the picture, name and selection
 * are read back from the elements that show them. Binding stores the parts, and the actions can be
 * replaced at any time afterwards. A part the template leaves out turns the calls that concern it
 * into no-ops or empty results.
 */
#include "shell/FileIcon.h"

namespace shell {

namespace {

void Rebind(engine::Button* button, const std::function<void()>& action) {
  if (!button) return;
  // Clearing comes before the check for an action, so an empty action also removes the old one and
  // repeated binding never stacks listeners.
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.AddListener(action);
}

}  // namespace

void FileIcon::Bind(const Parts& parts) {
  m_previewImage = parts.previewImage;
  m_pictureButton = parts.pictureButton;
  if (m_pictureButton) m_pictureButton->SetEnabled(false);
  m_nameText = parts.nameText;
  m_editButton = parts.editButton;
  m_duplicateButton = parts.duplicateButton;
  m_deleteButton = parts.deleteButton;
  m_selectButton = parts.selectButton;
  m_selectedOverlay = parts.selectedOverlay;
}

void FileIcon::SetActions(const Actions& actions) {
  Rebind(m_editButton.get(), actions.edit);
  Rebind(m_duplicateButton.get(), actions.duplicate);
  Rebind(m_deleteButton.get(), actions.remove);
  Rebind(m_selectButton.get(), actions.select);
  if (engine::Button* picture = m_pictureButton.get()) {
    Rebind(picture, actions.open);
    picture->SetEnabled(actions.open != nullptr);  // a picture that opens nothing does not press in
  }
}

void FileIcon::SetPicture(engine::TexturePtr picture) {
  // A card without a picture shows its checkerboard, not a plain white rectangle.
  if (engine::Image* image = m_previewImage.get()) image->texture = picture ? std::move(picture) : engine::EmptyPicture();
}

engine::TexturePtr FileIcon::Picture() const {
  engine::Image* image = m_previewImage.get();
  return image && image->texture != engine::EmptyPicture() ? image->texture : nullptr;
}

void FileIcon::SetName(const std::string& name) {
  if (engine::Text* text = m_nameText.get()) text->SetText(name);
}

const std::string& FileIcon::Name() const {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  engine::Text* text = m_nameText.get();
  return text ? text->text : none;
}

void FileIcon::SetSelectable(bool selectable) {
  engine::Button* button = m_selectButton.get();
  if (!button) return;
  button->element()->SetActive(selectable);
  button->SetInteractable(selectable);
}

void FileIcon::SetSelected(bool selected) {
  if (engine::Element* overlay = m_selectedOverlay.get()) overlay->SetActive(selected);
}

bool FileIcon::IsSelected() const {
  engine::Element* overlay = m_selectedOverlay.get();
  // No separate flag is kept: the overlay's own active state is the selection.
  return overlay && overlay->activeSelf();
}

}  // namespace shell
