// The licences as a grown-up reaches them: from the corner, every library and the font named,
// the page scrolled by a drag to its end, and left again the two ways back.
#include <gtest/gtest.h>

#include <string>

#include "engine/Element.h"
#include "engine/Text.h"
#include "grownups/GrownUpsFixture.h"
#include "grownups/NoticesMenu.h"
#include "shell/MainMenu.h"

using grownups::GrownUpsCorner;
using grownups::NoticesMenu;
using namespace grownups_test;

namespace {

class NoticesTest : public GrownUpsFixture {
 protected:
  void OpenNotices() {
    EnterCorner();
    Tap("NoticesButton");
    StepSeconds(0.3);
    ASSERT_NE(NoticesMenu::Instance, nullptr);
    ASSERT_EQ(TopScreen(), NoticesMenu::Instance);
  }
  std::string AllText() {
    std::string all;
    for (const auto& e : NoticesMenu::Instance->Paragraphs())
      if (e) all += e->GetComponent<engine::Text>()->text + "\n";
    return all;
  }
};

TEST_F(NoticesTest, TheCornerShowsTheLicenceAndEveryLibraryAndFont) {
  OpenNotices();
  const std::string all = AllText();
  for (const char* name : {"GNU General Public License", "version 3", "Andika", "SIL Open Font License", "SDL2 ",
                           "SDL2_ttf", "SDL2_mixer", "SDL2_image", "FreeType", "simdjson", "zlib", "libzip", "giflib",
                           "eSpeak NG", "espeak-ng-data", "sonic", "pcaudiolib", "Emscripten"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(all.find(name), std::string::npos);
  }
  // Headings stand alone, without their mark.
  EXPECT_NE(all.find("\nFont\n"), std::string::npos);
  EXPECT_EQ(all.find("=="), std::string::npos);
  // Each paragraph is as tall as its lines: a long one takes several.
  float tallest = 0;
  for (const auto& e : NoticesMenu::Instance->Paragraphs()) tallest = std::max(tallest, e->size().y);
  EXPECT_GT(tallest, 3 * FindComponent<engine::Text>("Paragraph")->fontSize);
}

TEST_F(NoticesTest, ADragScrollsToTheEndAndBackLeavesForTheCorner) {
  OpenNotices();
  const engine::Element* viewport = Find("Viewport");
  const engine::Element* last = NoticesMenu::Instance->Paragraphs().back().get();
  const engine::Rect view = viewport->WorldRect();
  EXPECT_LT(last->WorldRect().yMax(), view.yMin());  // below the page at first
  for (int i = 0; i < 8; ++i) {
    app().Drag({view.center().x, view.yMin() + 60}, {view.center().x, view.yMax() - 60}, 10);
    StepSeconds(0.5);
  }
  EXPECT_GE(last->WorldRect().yMin(), view.yMin() - 1);  // the end in sight

  Tap("BackButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), GrownUpsCorner::Instance);
  Tap("NoticesButton");
  StepSeconds(0.3);
  ASSERT_EQ(TopScreen(), NoticesMenu::Instance);
  BackKey();
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), GrownUpsCorner::Instance);
}

TEST(NoticesSplit, ParagraphsJoinTheirLinesAndHeadingsStandAlone) {
  const struct {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      {"", {}},
      {"one\ntwo\n\nthree", {"one two", "three"}},
      {"\r\n  \nA\r\n== B\nC\n", {"A", "== B", "C"}},
      {"== H\n\n\n\nx", {"== H", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NoticesMenu::Split(c.in), c.out);
  }
}

}  // namespace
