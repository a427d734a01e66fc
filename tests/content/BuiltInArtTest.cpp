// The art drawn in code: characters, emotes, icons and stage textures.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/EmoteArt.h"
#include "content/IconArt.h"
#include "content/PremadeCharacters.h"
#include "content/SoundArt.h"
#include "data/DocumentModel.h"

namespace {

// The loops take their bounds from a alone, so the count has meaning when both pictures have the
// same size. Identical pictures give 0.
int DifferentPixels(const engine::Texture& a, const engine::Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
  return n;
}

// A pixel counts as soon as its alpha is above 0, so a half-transparent pixel counts like a solid
// one.
int OpaquePixels(const engine::Texture& t) {
  int n = 0;
  for (auto& c : t.Pixels()) n += c.a > 0 ? 1 : 0;
  return n;
}

// The blank figure goes in front, so entry i of PremadeCharacters() sits at i + 1 in this list.
std::vector<data::PremadeCharacter> AllCharacters() {
  auto all = content::PremadeCharacters();
  all.insert(all.begin(), content::DefaultCharacter());
  return all;
}

TEST(BuiltInCharacters, EveryCharacterHasFourThirteenPixelFramesOfSolidOrClearPixels) {
  for (const auto& c : AllCharacters()) {
    SCOPED_TRACE(c.name);
    for (const auto& frame : {c.texStand1, c.texStand2, c.texWalk1, c.texWalk2}) {
      // ASSERT leaves the test at once, because the lines below dereference the frame.
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->width(), 13);
      EXPECT_EQ(frame->height(), 13);
      // A frame has 13 x 13 = 169 pixels, so an empty or nearly empty drawing fails here.
      EXPECT_GT(OpaquePixels(*frame), 25);
      // The loader clears alpha under 128; half-transparent art would change look at load.
      for (auto& px : frame->Pixels()) EXPECT_TRUE(px.a == 0 || px.a == 255);
    }
  }
}

TEST(BuiltInCharacters, StandingFramesDifferAndWalkingFramesReadAsSteps) {
  for (const auto& c : AllCharacters()) {
    SCOPED_TRACE(c.name);
    // Standing may be a slight movement, so 2 changed pixels are enough, while the two steps of a
    // walk must differ in at least 6.
    EXPECT_GE(DifferentPixels(*c.texStand1, *c.texStand2), 2);
    EXPECT_GE(DifferentPixels(*c.texWalk1, *c.texWalk2), 6);
    EXPECT_GE(DifferentPixels(*c.texStand1, *c.texWalk1), 4);
    EXPECT_GE(DifferentPixels(*c.texStand1, *c.texWalk2), 4);
  }
}

TEST(BuiltInCharacters, CastHasFixedDistinctGuidsAndNames) {
  auto all = AllCharacters();
  EXPECT_GE(all.size(), 9u);  // the blank figure and at least eight built-in characters
  std::set<std::string> guids;
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.name.empty());
    auto g = data::Guid::Parse(c.guid);
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->IsEmpty());
    EXPECT_EQ(g->ToString(), c.guid);  // stored lowercase, as written everywhere else
    // insert().second is false when the GUID is already in the set.
    EXPECT_TRUE(guids.insert(c.guid).second) << "duplicate GUID " << c.guid;
  }
  // Fixed ids: a second call gives the same cast.
  auto again = content::PremadeCharacters();
  // Equal sizes keep i + 1 inside the list: with 9 in all, i runs from 0 to 7 and reaches all[8].
  ASSERT_EQ(again.size() + 1, all.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].guid, all[i + 1].guid);
}

TEST(BuiltInEmotes, ComeInEmoteNumberOrderAndAreReadable) {
  // These names are pinned by position, so new emotes may follow them but none may be put among
  // them.
  const std::vector<std::string> firstEight = {"Happy",  "Sad",    "Angry",  "Surprised",
                                               "Love",   "Sleepy", "Scared", "Laughing"};
  const auto& names = content::EmoteNames();
  auto pictures = content::EmotePictures();
  ASSERT_GE(names.size(), firstEight.size());
  // One index reads both lists below, so they must be equally long.
  ASSERT_EQ(pictures.size(), names.size());
  for (size_t i = 0; i < firstEight.size(); ++i) EXPECT_EQ(names[i], firstEight[i]);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(pictures[i], nullptr);
    EXPECT_EQ(pictures[i]->width(), 13);
    EXPECT_EQ(pictures[i]->height(), 13);
    EXPECT_GT(OpaquePixels(*pictures[i]), 80);
    // Running j up to i compares each pair once and no picture with itself.
    for (size_t j = 0; j < i; ++j) EXPECT_GE(DifferentPixels(*pictures[i], *pictures[j]), 8) << names[j];
  }
}

TEST(BuiltInIcons, EveryIconHasArtAndIsParsedOnce) {
  // The cast relies on the icon ids running from 0 without gaps, with Count after the last.
  for (int i = 0; i < int(content::IconId::Count); ++i) {
    SCOPED_TRACE(i);
    auto icon = content::Icon(content::IconId(i));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE((icon->width() == 16 && icon->height() == 16) || (icon->width() == 13 && icon->height() == 13));
    EXPECT_GT(OpaquePixels(*icon), 20);
    // This compares pointers, not pixels: a second request must return the same object.
    EXPECT_EQ(content::Icon(content::IconId(i)), icon);
  }
  // Turned and mirrored arrows are real pictures of their own, not the same one.
  auto right = content::Icon(content::IconId::ArrowRight);
  EXPECT_GT(DifferentPixels(*right, *content::Icon(content::IconId::ArrowLeft)), 10);
  EXPECT_GT(DifferentPixels(*content::Icon(content::IconId::ArrowUp), *content::Icon(content::IconId::ArrowDown)), 10);
  // Count is one past the last icon and must be refused with an exception.
  EXPECT_THROW(content::Icon(content::IconId::Count), std::invalid_argument);
}

TEST(BuiltInSounds, EverySoundHasAPictureOfItsOwn) {
  // The sounds of resources/sfx; the content build refuses a sound without a picture.
  const std::vector<std::string> sounds = {"Beep", "Bell",   "Boing", "Clap",    "Ding",   "Drum", "Laugh",
                                           "Meow", "Pop",    "Splash", "Tada",   "Whistle", "Whoosh", "Woof"};
  EXPECT_EQ(content::SoundPictureNames(), sounds);
  // Each differs from every other, from the "no sound yet" picture and from the plain speaker.
  std::vector<std::pair<std::string, engine::TexturePtr>> seen = {
      {"no sound", content::NoSoundPicture()}, {"speaker", content::Icon(content::IconId::Sound)}};
  for (const std::string& name : sounds) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(content::HasSoundPicture(name));
    auto picture = content::SoundPicture(name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 16);
    EXPECT_EQ(picture->height(), 16);
    EXPECT_GT(OpaquePixels(*picture), 60);
    for (auto& px : picture->Pixels()) EXPECT_TRUE(px.a == 0 || px.a == 255);
    for (const auto& [other, otherPicture] : seen) EXPECT_GE(DifferentPixels(*picture, *otherPicture), 40) << other;
    EXPECT_EQ(content::SoundPicture(name), picture);  // parsed once
    seen.emplace_back(name, picture);
  }
  // A name without a picture of its own shows the plain speaker.
  EXPECT_FALSE(content::HasSoundPicture("None"));
  EXPECT_EQ(content::SoundPicture("None"), content::Icon(content::IconId::Sound));
  EXPECT_GT(OpaquePixels(*content::NoSoundPicture()), 40);
}

TEST(BuiltInIcons, StageTexturesAreOpaqueAndTileVertically) {
  for (const auto& tex : {content::CurtainFabric(), content::StageFloor()}) {
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(OpaquePixels(*tex), tex->width() * tex->height());
  }
  auto fabric = content::CurtainFabric();
  EXPECT_EQ(fabric->width(), 16);
  EXPECT_EQ(fabric->height(), 32);
  // Folds run top to bottom: the first and last rows match closely so no seam shows.
  int seam = 0;
  // Stacked copies put row 31 right above or below row 0, so one differing column of 16 is the
  // most allowed.
  for (int x = 0; x < fabric->width(); ++x) seam += fabric->GetPixel(x, 0) == fabric->GetPixel(x, 31) ? 0 : 1;
  EXPECT_LE(seam, 1);
  EXPECT_EQ(content::CurtainFabric(), fabric);
  EXPECT_EQ(content::CurtainTrim()->width(), 16);
}

}  // namespace
