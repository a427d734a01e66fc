/*
 * Fills a scrolling column with the app's notices, cut into paragraphs and headings. Show opens
 * the menu and calls Load, which reads the resource, passes it through Split and makes an element
 * from one of two templates for each piece. Without the resource, a short built-in text takes the
 * same way.
 */
#include "grownups/NoticesMenu.h"

#include <optional>

#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace grownups {

namespace {
constexpr const char* HEADING = "== ";
constexpr const char* MISSING = "The notices are missing from this copy of the app. Story Stage is free software under the GNU General Public License, version 3 or later.";
}  // namespace

void NoticesMenu::Bind(const Parts& parts) {
  m_scroll = parts.scroll;
  m_column = parts.column;
  m_paragraphTemplate = parts.paragraphTemplate;
  m_headingTemplate = parts.headingTemplate;
}

void NoticesMenu::Show() {
  Open();
  if (Instance) Instance->Load();
}

// Joins the lines of a paragraph with spaces: "== A", "b", "c", a blank line and "d" give "== A",
// "b c" and "d".
std::vector<std::string> NoticesMenu::Split(const std::string& notices) {
  std::vector<std::string> out;
  std::string paragraph;
  auto end = [&] {
    if (!paragraph.empty()) out.push_back(paragraph);
    paragraph.clear();
  };
  size_t at = 0;
  // The bound includes the size itself: a closing newline yields one last empty line, and the step
  // past the end stops the loop.
  while (at <= notices.size()) {
    size_t next = notices.find('\n', at);
    if (next == std::string::npos) next = notices.size();
    std::string line = notices.substr(at, next - at);
    // Lines ended by "\r\n" would otherwise keep the "\r", and a blank one would not count as
    // blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = next + 1;
    if (line.find_first_not_of(" \t") == std::string::npos) {
      end();
      continue;
    }
    // A heading stands alone, even without a blank line around it.
    if (line.rfind(HEADING, 0) == 0) {
      end();
      out.push_back(line);
      continue;
    }
    paragraph += paragraph.empty() ? line : " " + line;
  }
  end();
  return out;
}

void NoticesMenu::Load() {
  if (!m_paragraphs.empty() || !m_column) return;  // read once a showing: the file never changes
  std::optional<std::string> notices = engine::Resources::LoadText(RESOURCE);
  if (!notices) engine::Log::Warning("The notices file is missing from the resources");
  for (const std::string& paragraph : Split(notices ? *notices : MISSING)) {
    const bool heading = paragraph.rfind(HEADING, 0) == 0;
    engine::Element* e = (heading ? m_headingTemplate : m_paragraphTemplate).Instantiate(m_column.get());
    auto* text = e ? e->GetComponent<engine::Text>() : nullptr;
    if (!text) continue;
    // Drops the three characters of HEADING; the text must be set before its height is measured
    // below.
    text->SetText(heading ? paragraph.substr(3) : paragraph);
    // As tall as its lines at the column's width.
    e->sizeDelta.y = text->PreferredSize().y + 8;
    m_paragraphs.emplace_back(e);
  }
  // The scroll position is relative to the column's height, so the new paragraphs are laid out
  // first.
  engine::LayoutNow(m_column.get());
  if (m_scroll) m_scroll->SetNormalizedPosition({0, 1});
}

}  // namespace grownups
