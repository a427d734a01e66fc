#pragma once
// What the tile and background editor tests share: the whole app with a user copy of a
// built-in background, a store made afresh on the same folder (to see what was written), and a
// record of every file written or deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/PremadeCharacters.h"
#include "data/DataManager.h"
#include "draw/BackgroundEditor.h"
#include "draw/TilePalette.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "support/AppTest.h"

namespace testing_draw {

class EditorTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_NE(Store(), nullptr);
    ASSERT_FALSE(Store()->PremadeBackgrounds.empty());
  }
  void TearDown() override {
    AppTest::TearDown();
  }

  static data::DataManager* Store() { return data::DataManager::Instance; }
  static draw::BackgroundEditor* BgEditor() { return draw::BackgroundEditor::Instance; }

  // The background editor opened as the library does: the open-document state first.
  void OpenBackground(const data::Guid& id) {
    data::DataManager::OpenFileType = data::FileType::Background;
    data::DataManager::OpenFile = id;
    draw::BackgroundEditor::Show(id);
    Step();
  }
  // Taps a tile's swatch in the background editor's palette (the eraser for the empty GUID).
  // A swatch scrolled out of sight is first scrolled into it, with a finger held still before
  // it lets go (no fling).
  void Choose(const data::Guid& tile) {
    draw::TilePalette* palette = BgEditor()->Palette();
    if (tile.IsEmpty()) return Tap(palette->Eraser()->element());
    engine::Element* swatch = palette->Swatch(tile);
    ASSERT_NE(swatch, nullptr);
    const engine::Element* viewport = FindElement(BgEditor()->element(), "Viewport");
    ASSERT_NE(viewport, nullptr);
    for (int tries = 0; tries < 12; ++tries) {
      const engine::Rect view = viewport->WorldRect(), r = swatch->WorldRect();
      if (r.yMin() >= view.yMin() - 0.5f && r.yMax() <= view.yMax() + 0.5f) break;
      const float dy = r.yMin() < view.yMin() ? std::min(view.height * 0.4f, view.yMin() - r.yMin() + 10)
                                              : -std::min(view.height * 0.4f, r.yMax() - view.yMax() + 10);
      const engine::Vec2 from = view.center();
      app().Press(from.x, from.y);
      Step();
      for (int i = 1; i <= 10; ++i) {
        app().MoveTo(from.x, from.y + dy * float(i) / 10);
        Step();
      }
      Step(10);  // held still
      app().Release();
      StepSeconds(0.5);
    }
    Tap(swatch);
  }
  // The tile editor reached as a child reaches it: its swatch, then the pencil beside it.
  void OpenTileEditor(const data::Guid& bg, const data::Guid& tile) {
    OpenBackground(bg);
    Choose(tile);
    Tap("EditTileButton");
    Step();
  }

  // A user copy of the first built-in background, saved with its tiles (as the library makes it).
  data::BackgroundPtr UserBackground() { return Store()->DuplicateBackground(*Store()->PremadeBackgrounds[0]); }
  // A new one-frame tile in `bg`'s tile set, both saved (as the background editor adds one).
  data::TilePtr AddTile(data::BackgroundData& bg) {
    data::TilePtr tile = Store()->CreateNewTile();
    bg.tileset.push_back(tile->guid);
    Store()->SaveBackground(bg);
    return tile;
  }

  // The store made again from what is on disk; the editors must be closed first.
  data::DataManager* ReloadStore() {
    data::DataManager::DestroyInstance();
    return data::DataManager::Create(content::DefaultCharacter(), content::PremadeCharacters());
  }


  bool Logged(engine::LogLevel level, const std::string& part) {
    for (const auto& line : log().Lines())
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
  }

  std::string TileFolder() const { return data::DataManager::Instance->backgroundTileFrameFolderPath; }
  bool FrameFileExists(const std::string& frame) const {
    return engine::Files::Exists(engine::Files::Join(TileFolder(), frame + ".txt"));
  }

 private:
};

}  // namespace testing_draw
