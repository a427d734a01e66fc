/*
 * Lays out the picture row of a dialog and reshapes the box and caption to match. Binding records
 * the template's own geometry as the plain shape, and each showing picks between that and the
 * pictured shape before filling the row. Bind must therefore run before the first Show, while the
 * box still has its template size.
 */
#include "shell/DialogPictures.h"

#include <algorithm>

#include "engine/LayoutGroup.h"

namespace shell {

void DialogPictures::Bind(const Parts& parts) {
  m_box = parts.box;
  m_caption = parts.caption;
  m_row = parts.row;
  m_pictureTemplate = parts.pictureTemplate;
  m_marks.assign(parts.marks.begin(), parts.marks.end());
  m_more = parts.more;
  // At least one place must remain, since Show subtracts one from this count as an unsigned number
  // and zero would wrap to a huge value.
  m_fitting = std::max(1, parts.fitting);
  m_pictured = parts.pictured;
  if (m_box) m_plain.boxSize = m_box->sizeDelta;
  if (m_caption) {
    engine::Element* e = m_caption->element();
    // The sign flips because the shape stores a distance downwards: a caption at y = -40 gives a
    // top of 40, and Show negates it again.
    m_plain.captionTop = -e->anchoredPosition.y;
    m_plain.captionHeight = e->sizeDelta.y;
    m_plain.captionFont = m_caption->fontSize;
  }
}

void DialogPictures::Show(const std::vector<DialogPicture>& pictures, DialogMark mark) {
  // A dialog shown again while open starts from its plain shape.
  for (auto& shown : m_shown)
    if (shown) shown->Destroy();
  m_shown.clear();
  for (auto& m : m_marks)
    if (m) m->SetActive(false);
  if (m_more) m_more->SetActive(false);

  const bool pictured = !pictures.empty() && m_row && m_pictureTemplate;
  const Shape& shape = pictured ? m_pictured : m_plain;
  if (m_box) m_box->sizeDelta = shape.boxSize;
  if (m_caption) {
    engine::Element* e = m_caption->element();
    e->anchoredPosition.y = -shape.captionTop;
    e->sizeDelta.y = shape.captionHeight;
    m_caption->fontSize = shape.captionFont;
  }
  if (m_row) m_row->SetActive(pictured);
  if (!pictured) return;

  auto add = [this](const DialogPicture& p) {
    engine::Element* e = m_pictureTemplate.Instantiate(m_row.get());
    if (engine::Element* picture = e->FindDeep("Picture"))
      if (auto* image = picture->GetComponent<engine::Image>()) image->texture = p.picture ? p.picture : engine::EmptyPicture();
    if (engine::Element* name = e->FindDeep("Name"))
      if (auto* text = name->GetComponent<engine::Text>()) text->SetText(p.name);
    m_shown.emplace_back(e);
    return e;
  };
  add(pictures[0]);
  if (size_t(mark) < m_marks.size() && m_marks[size_t(mark)]) {
    m_marks[size_t(mark)]->SetActive(true);
    // Moved to the end of the row now, the mark lands right after the item, and the pictures added
    // below follow it.
    m_marks[size_t(mark)]->SetSiblingIndex(m_row->childCount() - 1);
  }
  // The others: all when they fit, else the first ones and "+N" in the last place.
  const size_t others = pictures.size() - 1;
  const size_t room = size_t(m_fitting);
  // With room for 4, four others all show; five show 3 and "+2", because the badge takes the
  // fourth place.
  const size_t shown = others <= room ? others : room - 1;
  for (size_t i = 0; i < shown; ++i) add(pictures[1 + i]);
  if (m_more && shown < others) {
    if (auto* count = m_more->GetComponentInChildren<engine::Text>(true)) count->SetText("+" + std::to_string(others - shown));
    m_more->SetActive(true);
    m_more->SetSiblingIndex(m_row->childCount() - 1);
  }
  engine::LayoutNow(m_row.get());
}

}  // namespace shell
