#pragma once
// The app's licence and every library and font it is built with, for a grown-up to read: the
// notices file of the resources, a paragraph at a time in a column that scrolls.
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/ScrollView.h"
#include "shell/Menu.h"

namespace grownups {

class NoticesMenu : public shell::Menu<NoticesMenu> {
 public:
  static constexpr const char* TYPE_NAME = "NoticesMenu";
  static constexpr const char* RESOURCE = "NOTICES";

  struct Parts {
    engine::ScrollView* scroll = nullptr;  // its content is the column of paragraphs
    engine::Element* column = nullptr;
    engine::Prefab paragraphTemplate;      // a Text on its root, as wide as the column
    engine::Prefab headingTemplate;        // the same for a "== " line
  };
  void Bind(const Parts& parts);

  static void Show();
  const std::vector<engine::Ref<engine::Element>>& Paragraphs() const { return m_paragraphs; }

  // The notices split into paragraphs at blank lines; a heading keeps its "== " mark.
  static std::vector<std::string> Split(const std::string& notices);

 private:
  void Load();

  engine::Ref<engine::ScrollView> m_scroll;
  engine::Ref<engine::Element> m_column;
  engine::Prefab m_paragraphTemplate;
  engine::Prefab m_headingTemplate;
  std::vector<engine::Ref<engine::Element>> m_paragraphs;
};

}  // namespace grownups
