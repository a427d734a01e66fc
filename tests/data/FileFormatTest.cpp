/*
 * Pins down the JSON text that documents are stored as, and what the readers accept. The
 * round-trip tests build a document, compare the written text byte for byte with a hand-made
 * string, read that string back and write it again, so a change to key order, spacing or escaping
 * shows up as a failure. The read tests then feed in text the writer would not produce: some of it
 * must load with defaults filled in, the rest must give no document. The error string tells a
 * refused document from a plain null.
 */
#include "data/FileFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace data;

namespace {

// The text must be a valid GUID, since the parse result is dereferenced directly.
Guid G(const char* text) { return *Guid::Parse(text); }

// In text order A comes before B and B before C. Tests that store them in another order show that
// the writer keeps the order it is given.
const char* A = "0f8fad5b-d9cb-469f-a165-70867728950e";
const char* B = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const char* C = "a1b2c3d4-0000-4000-8000-00000000000c";
// Already carries its JSON quotes, unlike A, B and C, which get theirs where they are joined in.
const std::string EMPTY = "\"00000000-0000-0000-0000-000000000000\"";

// A name that exercises every escape rule and raw UTF-8.
const std::string kTrickyName = "Say \"hi\" \\ \t\n\r\f\b \x01\x1f \xC2\x85 \xE2\x80\xA8 \xE2\x80\xA9 "
                                "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE3\x81\x82 \xF0\x9F\x90\xB1";
const std::string kTrickyJson = "\"Say \\\"hi\\\" \\\\ \\t\\n\\r\\f\\b \\u0001\\u001f \\u0085 \\u2028 \\u2029 "
                                "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE3\x81\x82 \xF0\x9F\x90\xB1\"";

// Builds a drawnTiles array from one given cell followed by empty GUIDs. The loop starts at 1, so
// the total is GRID_CELLS entries. The caller passes first with its quotes.
std::string Cells(const std::string& first) {
  std::string s = "[" + first;
  for (int i = 1; i < GRID_CELLS; ++i) s += "," + EMPTY;
  return s + "]";
}

}  // namespace

TEST(FileFormatQuote, EscapesExactlyTheStoredSet) {
  EXPECT_EQ(FileFormat::Quote(kTrickyName), kTrickyJson);
  EXPECT_EQ(FileFormat::Quote("/<>&'\x7f"), "\"/<>&'\x7f\"");  // not escaped
  // The length is passed because a plain literal would end at the zero byte and leave just "a".
  EXPECT_EQ(FileFormat::Quote(std::string("a\0b", 3)), "\"a\\u0000b\"");
  // Malformed UTF-8 would make the file unreadable; it is written as U+FFFD instead.
  EXPECT_EQ(FileFormat::Quote("x\xC3(\xFF"), "\"x\xEF\xBF\xBD(\xEF\xBF\xBD\"");
  // The three bytes are replaced one by one, giving three replacement characters instead of one
  // for the whole sequence.
  EXPECT_EQ(FileFormat::Quote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");  // surrogate
}

TEST(FileFormatRoundTrip, Character) {
  CharacterData c;
  c.guid = G(A);
  c.name = kTrickyName;
  for (int i = 0; i < 4; ++i) c.frames[size_t(i)] = std::string(A) + "_" + std::to_string(i) + ".frame";
  const std::string expected = std::string("{\"frames\":[\"") + A + "_0.frame\",\"" + A + "_1.frame\",\"" + A +
                               "_2.frame\",\"" + A + "_3.frame\"],\"guid\":\"" + A + "\",\"name\":" + kTrickyJson + "}";
  // Key order and the absence of spaces are part of what is compared. ASSERT stops the test here,
  // because reading back text that the writer does not produce would prove nothing about the round
  // trip.
  ASSERT_EQ(FileFormat::Write(c), expected);
  auto back = FileFormat::ReadCharacter(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->guid, c.guid);
  EXPECT_EQ(back->name, c.name);
  EXPECT_EQ(back->frames, c.frames);
  EXPECT_EQ(FileFormat::Write(*back), expected);
}

TEST(FileFormatRoundTrip, Tile) {
  TileData t;
  t.guid = G(A);
  t.name = "Tile";
  t.frames = {B, C};
  const std::string expected =
      std::string("{\"frames\":[\"") + B + "\",\"" + C + "\"],\"guid\":\"" + A + "\",\"name\":\"Tile\"}";
  ASSERT_EQ(FileFormat::Write(t), expected);
  auto back = FileFormat::ReadTile(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->frames, t.frames);
  EXPECT_EQ(FileFormat::Write(*back), expected);
}

TEST(FileFormatRoundTrip, NewBackgroundKeepsEmptyCellsAndWhiteSky) {
  BackgroundData bg;
  bg.guid = G(A);
  bg.name = "New Background";
  const std::string expected = "{\"drawnTiles\":" + Cells(EMPTY) + ",\"tileset\":[],\"skyColor\":{\"r\":255,\"g\":255,"
                               "\"b\":255,\"a\":255},\"guid\":\"" + A + "\",\"name\":\"New Background\"}";
  ASSERT_EQ(FileFormat::Write(bg), expected);
  auto back = FileFormat::ReadBackground(expected);
  ASSERT_TRUE(back);
  // An untouched background still stores its whole grid, so a cell's index is its place in the
  // array and needs no separate coordinate in the file.
  ASSERT_EQ(back->drawnTiles.size(), size_t(GRID_CELLS));
  for (const Guid& g : back->drawnTiles) EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(back->skyColor, Color32(255, 255, 255, 255));
}

TEST(FileFormatRoundTrip, BackgroundWithTiles) {
  BackgroundData bg;
  bg.guid = G(A);
  bg.name = "Park";
  bg.tileset = {G(B), G(C)};
  bg.drawnTiles[0] = G(C);
  bg.skyColor = {10, 20, 30, 40};
  const std::string expected = "{\"drawnTiles\":" + Cells(std::string("\"") + C + "\"") + ",\"tileset\":[\"" + B +
                               "\",\"" + C + "\"],\"skyColor\":{\"r\":10,\"g\":20,\"b\":30,\"a\":40},\"guid\":\"" + A +
                               "\",\"name\":\"Park\"}";
  ASSERT_EQ(FileFormat::Write(bg), expected);
  auto back = FileFormat::ReadBackground(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->drawnTiles, bg.drawnTiles);
  EXPECT_EQ(back->tileset, bg.tileset);
  EXPECT_EQ(back->skyColor, bg.skyColor);
  EXPECT_EQ(FileFormat::Write(*back), expected);
}

TEST(FileFormatRoundTrip, Story) {
  StoryData s;
  s.guid = G(A);
  s.name = kTrickyName;
  s.characters = {G(B)};
  // C before B is not sorted order, so a writer that sorted the list, and with it the order of the
  // scenes, would fail.
  s.scenes = {G(C), G(B)};
  s.starred = true;
  const std::string expected = std::string("{\"characters\":[\"") + B + "\"],\"scenes\":[\"" + C + "\",\"" + B +
                               "\"],\"starred\":true,\"guid\":\"" + A + "\",\"name\":" + kTrickyJson + "}";
  ASSERT_EQ(FileFormat::Write(s), expected);
  auto back = FileFormat::ReadStory(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, s.name);
  EXPECT_EQ(back->characters, s.characters);
  EXPECT_EQ(back->scenes, s.scenes);
  EXPECT_TRUE(back->starred);
  EXPECT_EQ(FileFormat::Write(*back), expected);
}

// An actor's commands have three stored states: no value is written as null, an empty list as [],
// and a program as an array of commands. Reading must keep the first two apart, or an actor that
// was never opened would look like one with an empty program.
TEST(FileFormatRoundTrip, SceneCommandsNullVersusEmptyAndArgumentOrder) {
  SceneData scene;
  scene.guid = G(A);
  scene.name = "New Scene";
  ActorData never;  // never opened in the code editor
  never.startX = 3;
  never.startY = 12;
  never.inScene = true;
  ActorData empty;
  empty.commands = std::vector<CommandData>{};
  ActorData programmed;
  // Sized up front because repeat and say below are references into the vector; growing it later
  // could move the elements and leave them dangling.
  programmed.commands = std::vector<CommandData>(2);
  CommandData& repeat = (*programmed.commands)[0];
  repeat.id = G(A);
  repeat.function = CommandFunction::Repeat;
  repeat.InitArguments();
  CommandData& say = (*programmed.commands)[1];
  say.id = G(B);
  // The link to the Repeat is stored in parent alone here. The writer puts out children as it
  // stands, so the Repeat's list stays [] in the expected text.
  say.parent = G(A);
  say.function = CommandFunction::Say;
  say.InitArguments();
  say.stringArgs.Set("Text", "line\none \"two\"");
  // Added as C, B, A, the reverse of sorted order, so the text below also proves that actorData
  // keeps insertion order.
  scene.actorData.Set(G(C), never);
  scene.actorData.Set(G(B), empty);
  scene.actorData.Set(G(A), programmed);

  // A command's function is stored as its enum number, 6 for Repeat and 3 for Say, so renumbering
  // CommandFunction would change the meaning of saved scenes. The Time values 1 and 3 are the
  // defaults set by InitArguments.
  const std::string expected =
      std::string("{\"background\":") + EMPTY + ",\"actorData\":{" +
      "\"" + C + "\":{\"startX\":3,\"startY\":12,\"commands\":null,\"inScene\":true}," +
      "\"" + B + "\":{\"startX\":0,\"startY\":0,\"commands\":[],\"inScene\":false}," +
      "\"" + A + "\":{\"startX\":0,\"startY\":0,\"commands\":[" +
      "{\"id\":\"" + A + "\",\"parent\":" + EMPTY + ",\"children\":[],\"function\":6,\"intArgs\":{\"Time\":1},\"stringArgs\":{}}," +
      "{\"id\":\"" + B + "\",\"parent\":\"" + A + "\",\"children\":[],\"function\":3,\"intArgs\":{\"Time\":3}," +
      "\"stringArgs\":{\"Text\":\"line\\none \\\"two\\\"\"}}],\"inScene\":false}}," +
      "\"guid\":\"" + A + "\",\"name\":\"New Scene\"}";
  ASSERT_EQ(FileFormat::Write(scene), expected);

  auto back = FileFormat::ReadScene(expected);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->actorData.size(), 3u);
  EXPECT_FALSE(back->actorData.Find(G(C))->commands.has_value());
  ASSERT_TRUE(back->actorData.Find(G(B))->commands.has_value());
  EXPECT_TRUE(back->actorData.Find(G(B))->commands->empty());
  EXPECT_EQ(*back->actorData.Find(G(A)), programmed);
  EXPECT_EQ(*back->actorData.Find(G(C)), never);
  EXPECT_EQ(FileFormat::Write(*back), expected);
}

// A kind from another build (or none known at all) reads and is written back as it was, so the
// scene and the other programs in it stay.
TEST(FileFormatRoundTrip, CommandKindsThisBuildDoesNotKnow) {
  // The values cover the number just past the known kinds, a distant one, a negative one and both
  // ends of int, so neither a range check nor a clamp can slip in.
  for (int kind : {11, 99, -1, INT_MIN, INT_MAX}) {
    const std::string json = std::string("{\"background\":") + EMPTY + ",\"actorData\":{\"" + A +
                             "\":{\"startX\":0,\"startY\":0,\"commands\":[{\"id\":\"" + B + "\",\"parent\":" + EMPTY +
                             ",\"children\":[],\"function\":" + std::to_string(kind) +
                             ",\"intArgs\":{\"Time\":2},\"stringArgs\":{}}],\"inScene\":true}},\"guid\":\"" + C +
                             "\",\"name\":\"S\"}";
    std::string error;
    auto scene = FileFormat::ReadScene(json, &error);
    ASSERT_TRUE(scene) << kind << ": " << error;
    EXPECT_EQ(int((*scene->actorData.Find(G(A))->commands)[0].function), kind);
    EXPECT_EQ(FileFormat::Write(*scene), json) << kind;
  }
  // 2147483648 is one more than INT_MAX. It cannot be held in an int and written back unchanged,
  // so the scene is refused instead of being loaded with a wrapped number.
  EXPECT_FALSE(FileFormat::ReadScene(std::string("{\"actorData\":{\"") + A +
                                     "\":{\"commands\":[{\"function\":2147483648}]}}}"));
}

TEST(FileFormatRead, LenientAboutOrderCaseUnknownMissingAndNull) {
  // Keys match whatever their case, and an unknown key is skipped together with its nested value.
  // Scenes is null and characters is missing; both must come back as empty lists.
  const std::string reordered = std::string("{\"NAME\":\"Odd\",\"Unknown\":{\"deep\":[1,2,{\"x\":null}]},\"Starred\":true,") +
                                "\"gUiD\":\"" + "0F8FAD5B-D9CB-469F-A165-70867728950E" + "\",\"Scenes\":null}";
  auto s = FileFormat::ReadStory(reordered);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->guid, G(A));
  EXPECT_EQ(s->name, "Odd");
  EXPECT_TRUE(s->starred);
  EXPECT_TRUE(s->characters.empty());
  EXPECT_TRUE(s->scenes.empty());

  // An empty object is a valid document: missing members keep the defaults of a new background,
  // with a full grid and a white sky.
  auto bg = FileFormat::ReadBackground("{}");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->drawnTiles.size(), size_t(GRID_CELLS));
  EXPECT_EQ(bg->skyColor, Color32(255, 255, 255, 255));
  EXPECT_TRUE(bg->guid.IsEmpty());

  auto scene = FileFormat::ReadScene(std::string("{\"ACTORDATA\":{\"") + B + "\":{\"InScene\":true,\"STARTY\":2}}}");
  ASSERT_TRUE(scene);
  const ActorData* actor = scene->actorData.Find(G(B));
  ASSERT_TRUE(actor);
  EXPECT_TRUE(actor->inScene);
  EXPECT_EQ(actor->startY, 2);
  EXPECT_FALSE(actor->commands.has_value());

  // Numbers written as whole floats are still whole numbers.
  auto story = FileFormat::ReadStory("\xEF\xBB\xBF{\"starred\":false}");
  // The text began with a UTF-8 byte order mark, which the reader must skip.
  EXPECT_TRUE(story);
  // 4.0 has no fraction and reads as 4; the 1.5 in the rejection test below is refused, not
  // rounded.
  auto c = FileFormat::ReadScene(std::string("{\"actorData\":{\"") + B + "\":{\"startX\":4.0}}}");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->actorData.Find(G(B))->startX, 4);
}

TEST(FileFormatRead, NullDocumentIsNoDocumentWithoutError) {
  // Starts non-empty to prove that the reader clears the caller's string. An empty error with no
  // result is how a caller tells a null document from a broken one.
  std::string error = "stale";
  EXPECT_FALSE(FileFormat::ReadCharacter("null", &error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(FileFormat::ReadScene("  null \n", &error));
  EXPECT_EQ(error, "");
}

TEST(FileFormatRead, RejectsWhatIsNotADocumentWithAReason) {
  // A parser that calls itself for each bracket could run out of stack on this, so nesting must be
  // limited and reported as an ordinary error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The same limit has to hold inside an unknown member, whose value is skipped and not stored.
  const std::string deepInMember = "{\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  struct Case {
    const char* label;
    std::string json;
  } cases[] = {
      {"empty", ""},
      {"spaces", "  \n"},
      {"malformed", "{\"name\":"},
      {"trailing garbage", "{} x"},
      {"binary", std::string("\x00\xff\x13\x37garbage", 11)},
      {"array for object", "[]"},
      {"number", "42"},
      {"deep nesting", deep},
      {"deep nesting in a member", deepInMember},
      {"name not a string", "{\"name\":5}"},
      {"guid not a guid", "{\"guid\":\"nope\"}"},
      {"frames wrong count", "{\"frames\":[\"a\",\"b\"]}"},
      {"frames not an array", "{\"frames\":\"a\"}"},
      {"invalid utf-8", "{\"name\":\"\xC3(\"}"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FileFormat::ReadCharacter(c.json, &error)) << c.label;
    EXPECT_FALSE(error.empty()) << c.label;
  }
  // Values are not converted between types: a quoted "3" is not a number and 1 is not a bool.
  // Numbers must also be whole and fit an int, which 99999999999 does not. One bad actor or
  // command refuses the whole scene.
  const char* badScenes[] = {
      "{\"actorData\":[]}",
      "{\"actorData\":{\"not-a-guid\":{}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"startX\":\"3\"}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"startX\":1.5}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"startX\":99999999999}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"commands\":{}}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"commands\":[{\"function\":\"6\"}]}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"commands\":[{\"intArgs\":{\"Time\":\"x\"}}]}}}",
      "{\"actorData\":{\"0f8fad5b-d9cb-469f-a165-70867728950e\":{\"inScene\":1}}}",
  };
  for (const char* json : badScenes) {
    std::string error;
    EXPECT_FALSE(FileFormat::ReadScene(json, &error)) << json;
    EXPECT_FALSE(error.empty()) << json;
  }
  std::string error;
  // Colour channels stop at 255. A drawnTiles array that is present must have the full cell count,
  // although leaving the member out is fine.
  EXPECT_FALSE(FileFormat::ReadBackground("{\"skyColor\":{\"r\":256}}", &error));
  EXPECT_FALSE(FileFormat::ReadBackground("{\"drawnTiles\":[]}", &error));
}

TEST(FileFormatRead, StringArray) {
  auto list = FileFormat::ReadStringArray("[\"Park\",\"Beach \\u00e9\"]");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"Park", "Beach \xC3\xA9"}));
  EXPECT_FALSE(FileFormat::ReadStringArray("{\"a\":1}"));
  // A number in the list is refused, not turned into the text "1".
  EXPECT_FALSE(FileFormat::ReadStringArray("[1]"));
}
