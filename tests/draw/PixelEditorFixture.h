#pragma once
// The pixel editor opened through its class-wide Show on user documents, driven through its
// real controls: strokes as presses, moves and releases on pixel centres taken from the
// picture's world rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "content/PremadeCharacters.h"
#include "data/DataManager.h"
#include "draw/GridPosition.h"
#include "draw/PixelEditor.h"
#include "engine/Image.h"
#include "support/AppTest.h"

namespace testing_draw {

class PixelEditorFixture : public testing_support::AppTest {
 protected:
  static data::DataManager& Store() { return *data::DataManager::Instance; }
  static draw::PixelEditor* Editor() { return draw::PixelEditor::Instance; }

  // A saved user character and a saved user background with one tile of `frames` frames.
  data::CharacterPtr NewCharacter() {
    data::CharacterPtr c = Store().CreateNewCustomCharacter();
    Store().SaveCharacter(*c);
    return c;
  }
  data::BackgroundPtr NewBackground(int frames, data::TilePtr* tileOut) {
    data::BackgroundPtr bg = Store().CreateNewCustomBackground();
    data::TilePtr tile = Store().CreateNewTile();
    for (int i = 1; i < frames; ++i) Store().CreateNewTileFrame(*tile);
    bg->tileset.push_back(tile->guid);
    Store().SaveBackground(*bg);
    *tileOut = tile;
    return bg;
  }

  // The centre of pixel (x, y) of the working picture on screen.
  engine::Vec2 PixelCentre(int x, int y) const {
    const engine::Rect r = Editor()->DrawImage()->element()->WorldRect();
    return {r.x + (x + 0.5f) * r.width / 13, r.y + (y + 0.5f) * r.height / 13};
  }
  // One stroke through the pixels, one frame on each.
  void Stroke(const std::vector<draw::GridPosition>& pixels) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      const engine::Vec2 p = PixelCentre(pixels[i].x, pixels[i].y);
      if (i == 0)
        app().Press(p.x, p.y);
      else
        app().MoveTo(p.x, p.y);
      Step();
    }
    app().Release();
    Step();
  }
  void TapPixel(int x, int y) { Stroke({{x, y}}); }

  engine::Color32 Pixel(int x, int y) const { return Editor()->DrawingTexture()->GetPixel(x, y); }

  // Closes the store and opens a new one on the same folder: what it loads is what was written.
  static data::DataManager& ReloadedStore() {
    data::DataManager::DestroyInstance();
    return *data::DataManager::Create(content::DefaultCharacter(), content::PremadeCharacters());
  }
};

}  // namespace testing_draw
