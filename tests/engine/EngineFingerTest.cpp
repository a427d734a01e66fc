// Touch fingers from SDL: the first finger down is the pointer; the others are only followed,
// in the order they came down, until each lifts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "support/HeadlessApp.h"

namespace {

using testing_support::HeadlessApp;

class EngineFingers : public ::testing::Test {
 protected:
  void Finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    app.engine().HandleEvent(e);
    app.Step();
  }
  std::vector<int64_t> Others() {
    std::vector<int64_t> ids;
    for (const engine::Input::Finger& f : app.engine().input().otherFingers()) ids.push_back(f.id);
    return ids;
  }
  HeadlessApp app;
};

TEST_F(EngineFingers, TheFirstFingerPointsAndTheOthersAreFollowed) {
  const engine::Input& input = app.engine().input();
  Finger(SDL_FINGERDOWN, 11);
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_TRUE(Others().empty());
  Finger(SDL_FINGERDOWN, 22);
  Finger(SDL_FINGERDOWN, 33);
  Finger(SDL_FINGERMOTION, 22);
  EXPECT_EQ(Others(), (std::vector<int64_t>{22, 33}));
  Finger(SDL_FINGERUP, 22);
  EXPECT_EQ(Others(), std::vector<int64_t>{33});
  EXPECT_TRUE(input.pointerPressed());  // another finger lifting releases nothing
  Finger(SDL_FINGERUP, 11);
  EXPECT_FALSE(input.pointerPressed());
  EXPECT_EQ(Others(), std::vector<int64_t>{33});  // still down, still not the pointer
  Finger(SDL_FINGERDOWN, 44);                    // the next finger down points
  EXPECT_TRUE(input.pointerPressed());
  Finger(SDL_FINGERUP, 33);
  Finger(SDL_FINGERUP, 44);
  EXPECT_FALSE(input.pointerPressed());
  EXPECT_TRUE(Others().empty());
}

}  // namespace
