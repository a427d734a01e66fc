// Argument popups and displays through the code editor: a tap on a block's argument opens its
// popup, the choices write through the block, its displays follow at once.
#include "code/CodeEditorFixture.h"

#include <set>
#include <string>
#include <vector>

#include "code/ArgDisplay.h"
#include "code/ArgumentEditors.h"
#include "code/ArgumentPopupManager.h"
#include "content/IconArt.h"
#include "content/SoundArt.h"
#include "engine/Audio.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace testing_code {
namespace {

using K = CommandFunction;

// Every helper that takes an index goes through BlockAt, which collects the blocks afresh in
// pre-order, so no block pointer is kept between calls. The programs below are flat, so a block's
// index is its place in the program list.
class ArgumentPopups : public CodeEditorTest {
 protected:
  // Opens the popup of block `index` by tapping its argument.
  code::ArgumentPanel* OpenPopupOf(size_t index) {
    CommandNode* block = BlockAt(index);
    // An index past the last block ends as a null popup, which the tests' ASSERT_NE reports before
    // anything is dereferenced.
    if (!block) return nullptr;
    // The tap lands at a point on the screen, so the block has to be scrolled into the code area
    // first.
    ScrollTo(block);
    Tap(block->RectTransform()->Find("Argument"));
    StepSeconds(0.25);  // the popup has sprung into place
    return Editor()->ArgumentManager()->OpenPopup();
  }
  engine::Toggle* Choice(const std::string& name) { return FindComponent<engine::Toggle>(name); }
  int Int(size_t index, const std::string& arg) {
    // No test expects -99, so an argument that was not read shows up as a failed comparison. The
    // index must name an existing block, since BlockAt is dereferenced unchecked.
    int v = -99;
    BlockAt(index)->GetInt(arg, v);
    return v;
  }
  std::string String(size_t index, const std::string& arg) {
    std::string v = "?";
    BlockAt(index)->GetString(arg, v);
    return v;
  }
  // Searching under the one block keeps out parts of the same name in the other blocks.
  Element* BlockPart(size_t index, const std::string& name) { return FindElement(BlockAt(index)->RectTransform(), name); }
};

TEST_F(ArgumentPopups, TheDirectionChoiceShowsTheStoredWayAndATapTurnsTheBlocksArrowAtOnce) {
  Program p;
  p.Move(2, 1);
  p.Move(3, 0);
  OpenWith(p.list);
  // A stored Direction 3 shows the arrow turned half round.
  EXPECT_FLOAT_EQ(BlockPart(1, "Direction")->localRotation, 180);

  ASSERT_NE(OpenPopupOf(0), nullptr);
  // The first Move stores direction 2 and speed 1, so of the four direction toggles only
  // Direction2 may be on.
  for (int d = 0; d < 4; ++d) EXPECT_EQ(Choice("Direction" + std::to_string(d))->isOn(), d == 2) << d;
  EXPECT_TRUE(Choice("Speed1")->isOn());
  Tap("Direction0");
  // The popup is still open here: this reads the block in memory, while the checks after
  // CheckButton read the scene file.
  EXPECT_EQ(Int(0, "Direction"), 0);
  EXPECT_FLOAT_EQ(BlockPart(0, "Direction")->localRotation, -90);
  Tap("Speed2");
  EXPECT_EQ(BlockPart(0, "Speed")->GetComponent<engine::Image>()->texture, content::Icon(content::IconId::SpeedFast));
  // Closed with its Check: saved.
  Tap("CheckButton");
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());
  // Stored() parses the file anew and returns the list by value, so what Find points to is gone
  // after this statement.
  EXPECT_EQ(*Stored()[0].intArgs.Find("Direction"), 0);
  EXPECT_EQ(*Stored()[0].intArgs.Find("Speed"), 2);
}

TEST_F(ArgumentPopups, ACharacterChoiceSetsTheOtherEndToTheCharacterBeingProgrammed) {
  Program p;
  p.Add(K::Broadcast);
  p.Add(K::Broadcast);
  // Character 0 gets an empty program and character 1 gets the two Broadcasts; characters 2 and 3
  // lie past the end of the programs and get no list.
  MakeStory(4, {{}, p.list});
  Open(1);  // programming character 1
  BlockAt(1)->SetString("To", Character(3).ToString());
  ASSERT_NE(OpenPopupOf(1), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Choice("Cast" + std::to_string(i))->isOn(), i == 3) << i;
  Tap("Cast2");
  EXPECT_EQ(String(1, "To"), Character(2).ToString());
  // The test sets only "To" itself. "From" must have been filled in by the tap on Cast2, with the
  // character the editor is open on.
  EXPECT_EQ(String(1, "From"), Character(1).ToString());
  // The block shows the chosen character's picture.
  auto* face = BlockPart(1, "ToFace")->GetComponent<engine::RawImage>();
  EXPECT_EQ(face->texture, store->GetTexture(store->GetCharacter(Character(2))->frames[0]));
  Tap("CheckButton");

  // A default block names nobody: no choice on, the "?" face, and opening writes nothing.
  const CommandData before = BlockAt(0)->GetCommandData();
  EXPECT_EQ(BlockPart(0, "ToFace")->GetComponent<engine::RawImage>()->texture, content::Icon(content::IconId::UnknownFace));
  ASSERT_NE(OpenPopupOf(0), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Choice("Cast" + std::to_string(i))->isOn()) << i;
  Tap("CheckButton");
  EXPECT_EQ(BlockAt(0)->GetCommandData(), before);
}

TEST_F(ArgumentPopups, AStoryOfTwoHidesTheOtherCharacterChoicesAndARemovedCharacterShowsTheQuestionMark) {
  Program p;
  p.Add(K::WaitForBroadcast);
  MakeStory(2, {p.list});
  Open(0);
  ASSERT_NE(OpenPopupOf(0), nullptr);
  EXPECT_TRUE(Find("Cast1")->activeInHierarchy());
  EXPECT_FALSE(Find("Cast2")->activeInHierarchy());
  EXPECT_FALSE(Find("Cast3")->activeInHierarchy());
  Tap("Cast1");
  // WaitForBroadcast mirrors Broadcast: the choice goes into "From", and the programmed character,
  // here 0, becomes "To".
  EXPECT_EQ(String(0, "From"), Character(1).ToString());
  EXPECT_EQ(String(0, "To"), Character(0).ToString());
  Tap("CheckButton");

  // The character leaves the story: the block shows the "?" face when next shown.
  story->characters.pop_back();
  // "From" holds character 1 already, so the value does not change. Only the story's cast has
  // shrunk; the store still lists the character, so the face has to depend on the cast.
  BlockAt(0)->SetString("From", Character(1).ToString());
  EXPECT_EQ(BlockPart(0, "FromFace")->GetComponent<engine::RawImage>()->texture,
            content::Icon(content::IconId::UnknownFace));
}

TEST_F(ArgumentPopups, TheSayPopupWritesEveryKeystrokeFillsItsCounterAndTheBlockFollows) {
  Program p;
  p.Say("", 3);
  p.Say("Hi", 3);
  OpenWith(p.list);
  // A line already said opens as it is; an empty one is ready to type, without a tap.
  ASSERT_NE(OpenPopupOf(1), nullptr);
  EXPECT_FALSE(FindComponent<engine::TextInput>("TextField")->isFocused());
  Tap("CheckButton");
  ASSERT_NE(OpenPopupOf(0), nullptr);
  EXPECT_TRUE(FindComponent<engine::TextInput>("TextField")->isFocused());
  app().engine().input().TypeText("Hello");
  Step();
  EXPECT_EQ(String(0, "Text"), "Hello");
  EXPECT_EQ(BlockPart(0, "Text")->GetComponent<engine::Text>()->text, "Hello");
  auto* fill = Find("Counter")->Find("Fill")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(fill->fillAmount, 5.0f / 50.0f);
  // Beside it, while typing, ten dots for the room left.
  engine::Element* room = Find("RoomLeft");
  ASSERT_NE(room, nullptr);
  auto dots = [&] { return testing_support::RoomDotsShown(room); };
  EXPECT_TRUE(room->activeSelf());
  EXPECT_EQ(dots(), 9);
  app().engine().input().TypeText(std::string(20, 'a'));
  Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
  EXPECT_EQ(dots(), 5);
  // No limit: nothing to fill against.
  FindComponent<engine::TextInput>("TextField")->characterLimit = 0;
  app().engine().input().TypeText("b");
  Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

TEST_F(ArgumentPopups, SlidersHoldEveryDefaultSoOpeningRewritesNothing) {
  Program p;
  for (K kind : {K::Move, K::Say, K::WaitForTime, K::PlaySound, K::Repeat, K::Visible, K::Emote, K::WaitForBroadcast,
                 K::Broadcast})
    p.Add(kind);
  OpenWith(p.list);
  for (size_t i = 0; i < p.list.size(); ++i) {
    SCOPED_TRACE(code::CommandFunctionName(p.list[i].function));
    const CommandData before = BlockAt(i)->GetCommandData();
    ASSERT_NE(OpenPopupOf(i), nullptr);
    // Kinds whose popup has no TimeSlider skip the range checks but still go through the
    // comparison after closing.
    if (auto* slider = FindComponent<engine::Slider>("TimeSlider")) {
      EXPECT_EQ(slider->value(), float(*before.intArgs.Find("Time")));
      EXPECT_EQ(slider->minValue, 1);
      EXPECT_EQ(slider->maxValue, 10);
    }
    Tap("CheckButton");
    EXPECT_EQ(BlockAt(i)->GetCommandData(), before);
  }
  // A stored number outside the range stays until the slider is moved.
  BlockAt(4)->SetInt("Time", 0);
  // Block 4 is the Repeat. Its 0 lies below the slider's minimum of 1, so a slider that wrote its
  // clamped value back on opening would turn it into 1.
  ASSERT_NE(OpenPopupOf(4), nullptr);
  Tap("CheckButton");
  EXPECT_EQ(Int(4, "Time"), 0);
  ASSERT_NE(OpenPopupOf(4), nullptr);
  const Rect track = RectOf(Find("TimeSlider"));
  // Two units inside the right end of the track is close enough to land on the maximum, 10.
  Tap(track.xMax() - 2, track.center().y);
  EXPECT_EQ(Int(4, "Time"), 10);
  EXPECT_EQ(BlockPart(4, "Time")->GetComponent<engine::Text>()->text, "10");
}

// Wherever the number is, at the ends too, the knob stays inside its slider and off the
// picture before it: set by a tap at either end and by a drag across.
TEST_F(ArgumentPopups, TheKnobNeverCoversTheSlidersPicture) {
  Program p;
  for (K kind : {K::Say, K::WaitForTime, K::Repeat, K::Emote}) p.Add(kind);
  OpenWith(p.list);
  for (size_t i = 0; i < p.list.size(); ++i) {
    SCOPED_TRACE(code::CommandFunctionName(p.list[i].function));
    ASSERT_NE(OpenPopupOf(i), nullptr);
    Element* row = Find("TimeRow");
    ASSERT_NE(row, nullptr);
    const Rect picture = RectOf(FindElement(row, "Icon"));
    const Rect slider = RectOf(Find("TimeSlider"));
    auto expectClear = [&](const char* when) {
      const Rect knob = RectOf(Find("Knob"));
      EXPECT_TRUE(knob.xMin() >= picture.xMax() || knob.yMin() >= picture.yMax() || knob.yMax() <= picture.yMin())
          << when << ": the knob at " << knob.xMin() << ".." << knob.xMax() << " covers the picture at "
          << picture.xMin() << ".." << picture.xMax();
      EXPECT_GE(knob.xMin(), slider.xMin() - 0.01f) << when;
      EXPECT_LE(knob.xMax(), slider.xMax() + 0.01f) << when;
    };
    Tap(slider.xMin() + 2, slider.center().y);
    EXPECT_EQ(Int(i, "Time"), 1);
    expectClear("at 1");
    Tap(slider.xMax() - 2, slider.center().y);
    EXPECT_EQ(Int(i, "Time"), 10);
    expectClear("at 10");
    app().Drag({slider.xMax() - 2, slider.center().y}, {slider.xMin() - 200, slider.center().y});
    Step();
    EXPECT_EQ(Int(i, "Time"), 1);
    expectClear("dragged past the start");
    Tap("CheckButton");
  }
}

TEST_F(ArgumentPopups, EverySoundChoiceShowsItsOwnPicturePlaysItsSoundAndPutsThePictureOnTheBlock) {
  Program p;
  p.Sound("None");
  OpenWith(p.list);
  // A new block has no sound yet: the speaker with the question mark, not a sound's picture.
  auto blockPicture = [&] { return BlockPart(0, "Sound")->GetComponent<engine::Image>()->texture; };
  EXPECT_EQ(blockPicture(), content::NoSoundPicture());
  ASSERT_NE(OpenPopupOf(0), nullptr);
  std::vector<code::SoundPreview*> previews;
  Editor()->ArgumentManager()->OpenPopup()->element()->GetComponentsInChildren(previews);
  ASSERT_EQ(previews.size(), store->sfxTable.size());
  ASSERT_EQ(previews.size(), 14u);
  std::set<engine::Texture*> pictures;
  for (code::SoundPreview* preview : previews) {
    const std::string name = preview->SoundName();
    SCOPED_TRACE(name);
    EXPECT_NE(store->GetAudioClip(name), nullptr);
    EXPECT_FALSE(preview->element()->GetComponent<engine::Toggle>()->isOn());  // "None" is none of them
    // The picture comes first on the choice, the name is its caption.
    auto* picture = preview->element()->Find("Picture")->GetComponent<engine::Image>();
    EXPECT_TRUE(content::HasSoundPicture(name));
    EXPECT_EQ(picture->texture, content::SoundPicture(name));
    EXPECT_GT(RectOf(picture->element()).center().y, RectOf(preview->element()->Find("Name")).center().y);
    pictures.insert(picture->texture.get());

    const int plays = engine::Audio::PlayCount();
    Tap(preview->element());
    EXPECT_EQ(engine::Audio::PlayCount(), plays + 1);
    EXPECT_EQ(engine::Audio::LastPlayed(), name);
    EXPECT_EQ(String(0, "Text"), name);
    EXPECT_EQ(blockPicture(), content::SoundPicture(name));
    EXPECT_EQ(BlockPart(0, "Text")->GetComponent<engine::Text>()->text, name);
  }
  EXPECT_EQ(pictures.size(), previews.size());  // no two sounds share a picture
  // Stored as before: the name alone; reopened, the block shows the chosen picture again.
  Tap("CheckButton");
  const std::string last = String(0, "Text");
  EXPECT_EQ(*Stored()[0].stringArgs.Find("Text"), last);
  Tap("BackButton");
  Step(2);
  Open(0);
  EXPECT_EQ(blockPicture(), content::SoundPicture(last));

  // A label whose sound does not exist plays nothing.
  ASSERT_NE(OpenPopupOf(0), nullptr);
  Element* group = Find("Sounds");
  Element* stray = group->CreateChild("Stray");
  stray->AddComponent<engine::Image>();
  stray->CreateChild("Label")->AddComponent<engine::Text>()->text = "NoSuchSound";
  stray->AddComponent<code::SoundPreview>();
  const int plays = engine::Audio::PlayCount();
  Tap(stray);
  EXPECT_EQ(engine::Audio::PlayCount(), plays);
  Tap("CheckButton");
  // Nor is there a picture for a stored name no sound has.
  BlockAt(0)->SetString("Text", "NoSuchSound");
  EXPECT_EQ(blockPicture(), content::NoSoundPicture());
}

TEST_F(ArgumentPopups, ATapBesideThePopupClosesAndSavesItATapOnItDoesNot) {
  Program p;
  p.Visible(0);
  OpenWith(p.list);
  ASSERT_NE(OpenPopupOf(0), nullptr);
  Tap("State1");
  EXPECT_EQ(Int(0, "State"), 1);
  EXPECT_EQ(BlockPart(0, "State")->GetComponent<engine::Image>()->texture, content::Icon(content::IconId::EyeClosed));
  const Rect box = RectOf(Editor()->ArgumentManager()->OpenPopup()->element());
  // Y grows upwards, so this is 30 units below the box's top edge.
  Tap(box.center().x, box.yMax() - 30);  // on the box's frame
  EXPECT_TRUE(Editor()->ArgumentManager()->IsOpen());
  Tap(box.xMax() + 60, box.center().y);  // beside it, on the tint
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_FALSE(Find("Tint")->activeSelf());
  // CheckButton was not tapped in this test, so the stored 1 shows that closing from outside saves
  // too.
  EXPECT_EQ(*Stored()[0].intArgs.Find("State"), 1);
}

TEST_F(ArgumentPopups, APopupHoldsItsBlockWeakly) {
  Program p;
  p.Emote(0, 3);
  OpenWith(p.list);
  ASSERT_NE(OpenPopupOf(0), nullptr);
  Editor()->ClearBlocks();
  Step();
  // The popup outlives the block, so its choices can still be tapped after ClearBlocks.
  Tap("Emote3");  // its block is gone: nothing to write, nothing breaks
  EXPECT_TRUE(Blocks().empty());
  Tap("CheckButton");
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());
}

TEST_F(ArgumentPopups, APopupDisplayBoundAgainToItsBlockIsNotReadAgain) {
  Program p;
  p.Wait(4);
  OpenWith(p.list);
  ASSERT_NE(OpenPopupOf(0), nullptr);
  auto* display = Find("TimeRow")->GetComponent<code::ArgDisplay_WaitForTime>();
  auto* number = Find("TimeRow")->Find("Number")->GetComponent<engine::Text>();
  EXPECT_EQ(number->text, "4");
  // A marker the display would overwrite if it read the argument again. It survives binding to the
  // same block, and the later change to 6 replaces it, which shows the display still follows the
  // block.
  number->text = "marked";
  display->SetCommand(BlockAt(0));
  EXPECT_EQ(number->text, "marked");
  BlockAt(0)->SetInt("Time", 6);
  EXPECT_EQ(number->text, "6");
}

}  // namespace
}  // namespace testing_code
