// The code editor driven as a child drives it: blocks dragged from the palette, around the
// code area and out of it; what reaches the scene file on disk after each step.
#include "code/CodeEditorFixture.h"

#include <string>
#include <vector>

#include "code/ArgumentPopupManager.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/ConfirmMenu.h"

#include <SDL.h>

namespace testing_code {
namespace {

using K = CommandFunction;

TEST_F(CodeEditorTest, APaletteBlockLetGoOverTheCodeIsSavedAndNowhereElseIsNot) {
  OpenWith({});
  DragFromPalette(K::Move, BelowTheCode());
  ASSERT_EQ(Kinds(), std::vector<K>{K::Move});
  // Saved at the drop, with its own id and the kind's defaults.
  std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored[0].id.IsEmpty());
  EXPECT_TRUE(stored[0].parent.IsEmpty());
  EXPECT_EQ(stored[0].intArgs, (Program().Add(K::Move).intArgs));

  // Let go over the palette: no block, nothing saved.
  DragFromPalette(K::Say, PaletteItem(K::Repeat));
  Step();
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});
  EXPECT_EQ(StoredKinds(), std::vector<K>{K::Move});

  // Let go over the Back button: no block, and the editor does not go back.
  DragFromPalette(K::Say, RectOf(Find("BackButton")).center());
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});
  EXPECT_EQ(StoredKinds(), std::vector<K>{K::Move});
}

TEST_F(CodeEditorTest, ARepeatAroundAMoveThenASayIsStoredInOrderAndReloadsInShape) {
  OpenWith({});
  DragFromPalette(K::Repeat, BelowTheCode());
  DragFromPalette(K::Move, Lower(BlockAt(0)));
  DragFromPalette(K::Say, BelowTheCode());
  ASSERT_EQ(Kinds(), (std::vector<K>{K::Repeat, K::Move, K::Say}));

  std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_TRUE(stored[0].parent.IsEmpty());
  EXPECT_EQ(stored[1].parent, stored[0].id);
  EXPECT_TRUE(stored[2].parent.IsEmpty());

  // Leave and come back: the same shape, the Repeat grown around the Move.
  Tap("BackButton");
  Step();
  Open(0);
  ASSERT_EQ(Kinds(), (std::vector<K>{K::Repeat, K::Move, K::Say}));
  CommandNode* repeat = BlockAt(0);
  CommandNode* move = BlockAt(1);
  EXPECT_EQ(CommandNode::OwnerOf(move->RectTransform()->parent()), repeat);
  EXPECT_GT(RectOf(repeat).height, repeat->OriginalSizeDelta().y + RectOf(move).height);
  EXPECT_LT(RectOf(BlockAt(2)).yMax(), RectOf(repeat).yMin());
}

}  // namespace
}  // namespace testing_code
