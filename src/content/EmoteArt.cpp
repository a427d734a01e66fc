/*
 * Keeps small pictures as text and turns them into textures when first asked for. One table feeds
 * both the pictures and the names, so the same index means the same emote in either list, and
 * reordering the table moves both together. The listening picture stands apart from the table and
 * appears in neither list.
 */
#include "content/EmoteArt.h"

#include <stdexcept>

#include "engine/PixelArt.h"

namespace content {

namespace {

// One emote: `palette` ties letters to hex colours and `rows` draws with those letters, one per
// pixel. In Happy, y=ffd93a makes the run yyyyy in the second row five yellow pixels. A letter
// used in the rows needs its entry in the same emote's palette, as the palettes are separate and
// one letter can differ between them.
struct EmoteArt {
  const char* name;
  const char* palette;
  const char* rows;
};

// Faces share one outline and shading so the set reads as a family; colours carry the mood.
const EmoteArt kEmotes[] = {
    {"Happy", "o=4a2a1a y=ffd93a Y=f0b020 c=ff8a7a w=ffffff",
     R"(
....ooooo....
..ooyyyyyoo..
.oyywyyyyyyo.
.oywyyyyyyyo.
oyyyoyyyoyyyo
oyyyoyyyoyyyo
oyyyyyyyyyyyo
oyccyyyyyccyo
oyyoyyyyyoyyo
.oyyoooooyyo.
.oYyyyyyyyYo.
..ooYYYYYoo..
....ooooo....
)"},
    {"Sad", "o=2a2a4a y=9ad0ff Y=6aa8e8 b=2a7ae8 w=ffffff",
     R"(
....ooooo....
..ooyyyyyoo..
.oyyyyyyyyyo.
.oyoyyyyyoyo.
oyyyoyyyoyyyo
oyyyoyyyoyyyo
oyyyoyyyoyyyo
oyybyyyyyyyyo
oyybyyyyyyyyo
.oybyoooyyyo.
.oYyoyyyoyYo.
..ooYYYYYoo..
....ooooo....
)"},
    {"Angry", "o=4a1a1a r=ff6a4a R=d8402a k=4a1a1a w=ffffff",
     R"(
....ooooo....
..oorrrrroo..
.orrrrrrrrro.
.orkrrrrrkro.
orrrkrrrkrrro
orrrwkrkwrrro
orrrkkrkkrrro
orrrrrrrrrrro
orrrrrrrrrrro
.orrrkkkrrro.
.oRrkrrrkrRo.
..ooRRRRRoo..
....ooooo....
)"},
    {"Surprised", "o=4a2a1a y=ffd93a Y=f0b020 w=ffffff m=8a2a2a",
     R"(
....ooooo....
..ooyyyyyoo..
.oyyyyyyyyyo.
.oyoyyyyyoyo.
oyyyyyyyyyyyo
oyyooyyyooyyo
oyyooyyyooyyo
oyyyyyyyyyyyo
oyyyyoooyyyyo
.oyyommmoyyo.
.oYyyoooyyYo.
..ooYYYYYoo..
....ooooo....
)"},
    {"Love", "o=7a1a3a r=ff4a7a R=d82a5a w=ffffff p=ffb0c8",
     R"(
.............
..ooo...ooo..
.orrro.orrro.
orwwrrorrrrro
orwrrrrrrrrro
orrrrrrrrrrro
orrrrrrrrrRro
.orrrrrrrRro.
..orrrrrRro..
...orrrRro...
....orrro....
.....oro.....
......o......
)"},
    {"Sleepy", "o=2a2a4a y=ffe08a Y=e8b850 z=5a8aff w=ffffff",
     R"(
........zzzz.
....oooo..z..
..ooyyyyoz...
.oyyyyyyzzzz.
.oyyyyyyyyyo.
oyyyyyyyyyyyo
oyoooyyyoooyo
oyyyyyyyyyyyo
oyyyyyyyyyyyo
.oyyyyooyyyo.
.oYyyyooyyYo.
..ooYYYYYoo..
....ooooo....
)"},
    {"Scared", "o=2a2a4a y=d8f0ff Y=a8d0f0 w=ffffff b=3a8aff",
     R"(
....ooooo....
..ooyyyyyoo.b
.oyyyyyyyyyob
.oyoyyyyyoyo.
oyyyyyyyyyyyo
oyyoooyooooyo
oyyowoyowoyyo
oyyoooyoooyyo
oyyyyyyyyyyyo
.oyoyoyoyoyo.
.oYyoyoyoyYo.
..ooYYYYYoo..
....ooooo....
)"},
    {"Laughing", "o=4a2a1a y=ffd93a Y=f0b020 m=8a2a2a t=ff7a8a b=5ab0ff w=ffffff",
     R"(
....ooooo....
..ooyyyyyoo..
.oyyyyyyyyyo.
.oyyyyyyyyyo.
oyyoyoyoyoyyo
oyoyyyyyyyoyo
byyyyyyyyyyyb
bymmmmmmmmmyb
oymwwwwwwwmyo
.oymmmmmmmyo.
.oYymtttmyYo.
..ooYmmmYoo..
....ooooo....
)"},
    {"Thinking", "o=4a2a1a y=ffd93a Y=f0b020 q=5a8aff s=f0b020",
     R"(
.........qqq.
....oooo.q.q.
..ooyyyyoo.q.
.oyyyyyyyo.q.
.oyooyyyyo...
oyyyyyyoooyqo
oyyoyyyyoyyyo
oyyyyyyyyyyyo
oyyyyyyyyyyyo
.oyyyyyoooyo.
.oYyyyysssYo.
..ooYYsssoo..
....ooooo....
)"},
    {"Cool", "o=4a2a1a y=ffd93a Y=f0b020 k=2a2a3a w=9ad0ff",
     R"(
....ooooo....
..ooyyyyyoo..
.oyyyyyyyyyo.
.oyyyyyyyyyo.
okkkkkkkkkkko
oykkwkykkwkyo
oyykkkykkkyyo
oyyyyyyyyyyyo
oyyyyyyyyoyyo
.oyyoooooyyo.
.oYyyyyyyyYo.
..ooYYYYYoo..
....ooooo....
)"},
};

}  // namespace

// Parses the whole table on the first call; later calls copy the finished list, so a caller may
// change its own vector without affecting others. If parsing throws, the static stays
// uninitialised and the next call tries again.
std::vector<engine::TexturePtr> EmotePictures() {
  static const std::vector<engine::TexturePtr> pictures = [] {
    std::vector<engine::TexturePtr> out;
    for (const auto& e : kEmotes) {
      try {
        out.push_back(engine::PixelArt::Parse(e.palette, e.rows));
      } catch (const std::invalid_argument& err) {
        // Puts the emote's name before the parser's message, as in "emote Sad: ...", so a bad
        // drawing can be found in the table. One bad entry stops the whole list from being
        // returned.
        throw std::invalid_argument(std::string("emote ") + e.name + ": " + err.what());
      }
    }
    return out;
  }();
  return pictures;
}

// Parsed once like the emotes, but a parse error here reaches the caller without a name added.
engine::TexturePtr ListeningPicture() {
  // An ear turned to the left, in the faces' outline, with two sound waves coming in.
  static const engine::TexturePtr picture = engine::PixelArt::Parse("o=4a2a1a p=ffc49a h=e0906a c=b0604a w=3a8ae8", R"(
....ooooo....
..oopppppoo..
.opppppppppo.
.oppphhhpppo.
opphhcchhppo.
ophhc..ohhpo.
.ooo....ohpo.
w......ohppo.
.w....ohppo..
w.w..ohppo...
.w..ophpo....
w...oppo.....
.....oo......
)");
  return picture;
}

// Reads the names straight from the table without parsing a picture. The reference points to a
// static list, so it stays valid between calls.
const std::vector<std::string>& EmoteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& e : kEmotes) out.push_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace content
