// Trash folders no deletion made: links at each level, entries for documents the library holds,
// entries holding another document's files, ids spelt in other forms, FIFOs, huge files, ten
// thousand entries, an entry without its document. Each is listed, brought back and purged
// without a write outside the data folder or to a live document, and the next start loads the
// same library.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/DataTestContent.h"
#include "engine/Files.h"

using namespace data;
using namespace testing_data;
namespace fs = std::filesystem;

namespace {

// A file's content, told apart by its hash (failures stay readable).
std::string Content(const fs::path& path) {
  // A file that cannot be opened reads as no bytes, so a missing file gives "0 bytes" here instead
  // of failing.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

// What lies under `root`, links not followed: each path with its file's content (its size when
// large), a link's target or its kind.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // The walk uses error codes throughout, so a missing root gives an empty map and an error ends
  // the walk instead of throwing.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string at = it->path().lexically_relative(root).string();
    std::error_code e;
    // The link test comes first because is_directory and is_regular_file look through a link at
    // its target. A FIFO ends up as "other" and is not opened, since reading one could wait
    // forever.
    if (it->is_symlink(e)) out[at] = "link to " + fs::read_symlink(it->path(), e).string();
    else if (it->is_directory(e)) out[at] = "folder";
    else if (!it->is_regular_file(e)) out[at] = "other";
    else if (it->file_size(e) > 4096) out[at] = std::to_string(it->file_size(e)) + " bytes";
    else out[at] = Content(it->path());
  }
  return out;
}

// The library as loaded, one line a document, sorted.
std::vector<std::string> Library(const DataManager& dm) {
  std::vector<std::string> lines;
  for (const auto& [id, c] : dm.customCharacters) {
    int pictures = 0;
    // The line ends with the number of frames that have a texture, so a picture lost or gained
    // between two loads changes the line even when the document is the same.
    for (const std::string& frame : c->frames) pictures += dm.GetTexture(frame) != nullptr;
    lines.push_back("character " + id.ToString() + " " + c->name + " " + std::to_string(pictures));
  }
  for (const auto& [id, bg] : dm.backgroundTable) {
    std::string line = "background " + id.ToString() + " " + bg->name;
    // A tile the background names but the tile table lacks is marked with "?", so a tile that
    // disappears shows up in the comparison.
    for (const Guid& tile : bg->tileset) line += " " + tile.ToString() + (dm.tileTable.count(tile) ? "" : "?");
    lines.push_back(line);
  }
  for (const auto& [id, story] : DataManager::storyTable) {
    std::string line = "story " + id.ToString() + " " + story->name;
    for (const Guid& scene : story->scenes) line += " " + scene.ToString();
    lines.push_back(line);
  }
  for (const auto& [id, scene] : DataManager::sceneTable) lines.push_back("scene " + id.ToString());
  // Sorting makes two loads comparable whatever order the tables are walked in.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Builds a small library for each case and offers the helpers that plant files, links, FIFOs and
// oversized files in the data folder. The planting goes through the file system and not through
// DataManager, so it can make states a deletion would not leave.
class TrashHostileTest : public StoreTest {
 protected:
  // The library of each case: V is deleted and brought back at the end; the rest is live and
  // must stay untouched.
  struct World {
    CharacterPtr v, w;
    StoryPtr s;
    ScenePtr z;  // a scene of s
    BackgroundPtr b;
    TilePtr tile;  // b's
    Guid x = Guid::NewGuid();  // nothing in the library has it
    // Path of a folder beside the data folder where links point. The test sets it after MakeWorld
    // and before the case's plant runs.
    std::string outside;
    // Left empty by a case whose planted entries must not be listed at all.
    std::vector<Guid> expected;  // what a case's plant expects listed
  };

  // Each document changed here is saved after its fields are set, so the files agree with memory.
  // The comparison after the restart depends on that. The references form a chain from story to
  // scene to background to tile, so damage to one link of it shows in Library.
  World MakeWorld(DataManager& dm) {
    World world;
    world.v = dm.CreateNewCustomCharacter();
    world.v->name = "V";
    dm.SaveCharacter(*world.v);
    world.w = dm.CreateNewCustomCharacter();
    world.w->name = "W";
    dm.SaveCharacter(*world.w);
    world.b = dm.CreateNewCustomBackground();
    world.tile = dm.CreateNewTile();
    world.b->tileset.push_back(world.tile->guid);
    world.b->drawnTiles[0] = world.tile->guid;
    dm.SaveBackground(*world.b);
    world.s = DataManager::NewStory();
    world.z = dm.CreateNewScene();
    world.z->background = world.b->guid;
    dm.SaveScene(*world.z);
    world.s->scenes.push_back(world.z->guid);
    dm.SaveStory(world.s);
    return world;
  }

  // The files of the live documents that no case may touch, with their times.
  std::map<std::string, std::string> LiveFiles(const World& w) const {
    // V is left out because its files move into the trash and back during the test.
    std::vector<std::string> paths = {Doc(DocumentKind::Character, w.w->guid), Doc(DocumentKind::Background, w.b->guid),
                                      Doc(DocumentKind::Tile, w.tile->guid), Doc(DocumentKind::Story, w.s->guid),
                                      Doc(DocumentKind::Scene, w.z->guid),
                                      "myBackgrounds/tiles/images/" + w.tile->frames[0] + ".txt"};
    for (const std::string& frame : w.w->frames) paths.push_back("myCharacters/images/" + frame);
    std::map<std::string, std::string> out;
    for (const std::string& path : paths) {
      // lstat describes the path itself, so a file swapped for a link gives the link's own time.
      // If the call fails, the zeroed struct gives time 0.0.
      struct stat st {};
      ::lstat((files() / path).c_str(), &st);
      // The time catches a file that was rewritten with the same bytes, which the content alone
      // would miss.
      out[path] = Content(files() / path) + " @" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
  }

  // The path is relative to the data folder. A trash entry repeats that layout, so the same path
  // put after Entry(id) names the document inside the entry.
  static std::string Doc(DocumentKind kind, const Guid& id) { return StorageLayout().DocumentPath(kind, id); }

  // A character's document and pictures under `folder` (a full path).
  static void PlantCharacter(const std::string& folder, const Guid& id, const std::string& name, bool pictures = true) {
    // The frame names are derived from `id`, so planting under a live character's id also plants
    // pictures named like that character's. With `pictures` false the document still names four
    // frames, but no picture files are written.
    CharacterData c;
    c.guid = id;
    c.name = name;
    for (int i = 0; i < 4; ++i) c.frames[size_t(i)] = DataManager::CharacterFrameName(id, i);
    WriteAt(folder + "/" + Doc(DocumentKind::Character, id), FileFormat::Write(c));
    if (pictures)
      for (const std::string& frame : c.frames) {
        const std::vector<uint8_t> bytes = FrameBytes({9, 9, 9, 255});
        WriteAt(folder + "/myCharacters/images/" + frame, std::string(bytes.begin(), bytes.end()));
      }
  }
  // Takes a full path and creates the missing parent folders, so it can write in the outside
  // folder as well as in the data folder.
  static void WriteAt(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Entry(const Guid& id) { return "trash/" + id.ToString(); }
  std::string InEntry(const Guid& id) const { return files() / Entry(id); }
  // A link at `at` (from the data folder) to `target`, a folder made for it or a file.
  void Link(const std::string& at, const std::string& target, bool folder = true) const {
    // The target is made before the link, so the link does not dangle and a write through it would
    // really land outside. create_symlink throws if something already lies at `at`, so a caller
    // must first remove a file planted there.
    fs::create_directories(fs::path(files() / at).parent_path());
    if (folder) fs::create_directories(target);
    else WriteAt(target, "outside");
    fs::create_symlink(target, files() / at);
  }
  void Fifo(const std::string& at) const {
    fs::create_directories(fs::path(files() / at).parent_path());
    // mkfifo fails on a path that exists, so a planted picture is removed first. Removing a path
    // that is not there does no harm.
    fs::remove(files() / at);
    ASSERT_EQ(::mkfifo((files() / at).c_str(), 0644), 0);
  }
  void Huge(const std::string& at) const {
    // resize_file needs an existing file, so an empty one is written first and then grown.
    files().Write(at, "");
    fs::resize_file(files() / at, 100ull << 30);  // 100 GB, no blocks
  }
  void EmptyDataFolder() const {
    // remove_all on a link removes the link and not what it points to, so a "trash" link left by a
    // case does not lead the clean-up outside.
    for (const auto& e : fs::directory_iterator(files().path())) fs::remove_all(e.path());
  }
};

// Every case runs the same course: build the world, plant, take snapshots, list and restore what
// is listed, delete V and bring it back, compare with the snapshots, then restart and compare
// again. The table states only what differs between cases.
TEST_F(TrashHostileTest, NothingPlantedInTheTrashReachesOutsideOrALiveDocument) {
  struct Case {
    const char* what;
    std::function<void(World&)> plant;  // fills `expected` with what is listed, newest first
    // Says nothing when no entry is listed, because the restore loop then has nothing to go
    // through.
    bool restores = true;               // each listed entry comes back
    // False where "trash", V's entry or the document folder in V's entry is a link. A link at the
    // picture folder in V's entry does not prevent the deletion.
    bool deletes = true;                // V can go into the trash
    std::function<void(const World&)> after = nullptr;  // checked after the restart
  };
  const std::vector<Case> cases = {
      {"trash a link",
       [&](World& w) {
         // The entry behind the link is complete, yet `expected` stays empty: a trash that is
         // itself a link lists nothing, and V cannot be deleted into it.
         Link("trash", w.outside + "/elsewhere");
         PlantCharacter(w.outside + "/elsewhere/" + w.x.ToString(), w.x, "X");
       },
       true, false},
      {"an entry a link",
       [&](World& w) {
         // Here the trash is a real folder and just this entry is a link, so the entry is not
         // listed but V can still be deleted.
         Link(Entry(w.x), w.outside + "/x");
         PlantCharacter(w.outside + "/x", w.x, "X");
       }},
      {"the entry of V's id a link", [&](World& w) { Link(Entry(w.v->guid), w.outside + "/v"); }, true, false},
      {"the document folder in V's entry a link", [&](World& w) { Link(Entry(w.v->guid) + "/myCharacters", w.outside + "/v"); },
       true, false},
      {"the picture folder in V's entry a link",
       [&](World& w) { Link(Entry(w.v->guid) + "/myCharacters/images", w.outside + "/v"); }},
      {"a link among an entry's pictures",
       [&](World& w) {
         PlantCharacter(InEntry(w.x), w.x, "X");
         const std::string frame = "/myCharacters/images/" + DataManager::CharacterFrameName(w.x, 1);
         // The planted picture makes room for a link of the same name. The entry is still listed
         // and restored, and the file behind the link must keep its content.
         fs::remove(InEntry(w.x) + frame);
         Link(Entry(w.x) + frame, w.outside + "/frame", false);
         w.expected = {w.x};
       }},
      {"a link in the library where a picture goes back",
       [&](World& w) {
         PlantCharacter(InEntry(w.x), w.x, "X");
         // Putting the picture back through this link would overwrite the outside file, so the
         // restore is refused and the entry stays in the trash.
         Link("myCharacters/images/" + DataManager::CharacterFrameName(w.x, 1), w.outside + "/frame", false);
         w.expected = {w.x};
       },
       false},
      {"an entry for a live character", [&](World& w) { PlantCharacter(InEntry(w.w->guid), w.w->guid, "Impostor"); }},
      {"an entry for a live story and scene",
       [&](World& w) {
         // The copy keeps the live story's id and changes its name, so a restore that replaced the
         // story would show in its file.
         StoryData s = *w.s;
         s.name = "Impostor";
         files().Write(Entry(w.s->guid) + "/" + Doc(DocumentKind::Story, w.s->guid), FileFormat::Write(s));
         files().Write(Entry(w.z->guid) + "/" + Doc(DocumentKind::Scene, w.z->guid), FileFormat::Write(*w.z));
       }},
      {"an entry for a built-in character",
       [&](World&) { PlantCharacter(InEntry(*Guid::Parse(HERO)), *Guid::Parse(HERO), "Impostor"); }},
      {"an entry holding another document's files",
       [&](World& w) {
         // X's own files are complete, so X is listed and restored. The live story and W's
         // impostor in the same entry must be left behind, or the live files would change.
         PlantCharacter(InEntry(w.x), w.x, "X");
         StoryData s = *w.s;
         s.name = "Impostor";
         s.scenes.clear();
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Story, w.s->guid), FileFormat::Write(s));
         PlantCharacter(InEntry(w.x), w.w->guid, "Impostor");
         w.expected = {w.x};
       }},
      {"an entry whose document names another id",
       [&](World& w) {
         // The copy keeps W's id while the file and its folder carry x, and an entry with that
         // mismatch is not listed.
         CharacterData c = *w.w;
         c.name = "Impostor";
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Character, w.x), FileFormat::Write(c));
       }},
      {"an entry whose pictures are a live character's",
       [&](World& w) {
         // Only the id changes, so the document still names W's frames. It is listed under x, but
         // restoring it would put the pictures planted below over W's, so it is refused.
         CharacterData c = *w.w;
         c.guid = w.x;
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Character, w.x), FileFormat::Write(c));
         for (const std::string& frame : c.frames)
           files().Write(Entry(w.x) + "/myCharacters/images/" + frame, FrameBytes({1, 1, 1, 255}));
         w.expected = {w.x};
       },
       false},
      {"a story entry holding a live scene",
       [&](World& w) {
         StoryData s;
         s.guid = w.x;
         s.name = "X";
         // The story is new but its scene is live, and the "{}" planted for that scene would
         // replace the real document. The whole restore is refused, not just the scene.
         s.scenes = {w.z->guid};
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Story, w.x), FileFormat::Write(s));
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Scene, w.z->guid), "{}");
         w.expected = {w.x};
       },
       false},
      {"a background entry holding a live tile",
       [&](World& w) {
         BackgroundData bg;
         bg.guid = w.x;
         // As with the story above, the background is new but its tile is live, so the entry is
         // listed and its restore refused.
         bg.tileset = {w.tile->guid};
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Background, w.x), FileFormat::Write(bg));
         files().Write(Entry(w.x) + "/" + Doc(DocumentKind::Tile, w.tile->guid), FileFormat::Write(*w.tile));
         w.expected = {w.x};
       },
       false},
      {"capitals and braces",
       [&](World& w) {
         // Both a live id and an unused one are tried. The documents inside are named in the usual
         // form, so it is the folder's spelling that keeps these entries out of the list.
         for (const Guid& id : {w.w->guid, w.x}) {
           std::string upper = id.ToString();
           std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
           PlantCharacter(files() / ("trash/" + upper), id, "Upper");
           PlantCharacter(files() / ("trash/{" + id.ToString() + "}"), id, "Braces");
         }
       }},
#ifndef __EMSCRIPTEN__  // the browser's in-memory file system makes no FIFOs and no sparse files
      {"a FIFO document", [&](World& w) { Fifo(Entry(w.x) + "/" + Doc(DocumentKind::Character, w.x)); }},
      {"a FIFO picture",
       [&](World& w) {
         PlantCharacter(InEntry(w.x), w.x, "X");
         // The character comes back even though one of its pictures is a FIFO. Opening that
         // picture to read it would block until the alarm below ends the test.
         Fifo(Entry(w.x) + "/myCharacters/images/" + DataManager::CharacterFrameName(w.x, 2));
         w.expected = {w.x};
       }},
      {"a huge document", [&](World& w) { Huge(Entry(w.x) + "/" + Doc(DocumentKind::Character, w.x)); }},
      {"a huge picture",
       [&](World& w) {
         PlantCharacter(InEntry(w.x), w.x, "X");
         // The character must come back without this picture being read whole into memory.
         Huge(Entry(w.x) + "/myCharacters/images/" + DataManager::CharacterFrameName(w.x, 2));
         w.expected = {w.x};
       }},
#endif
      {"an entry without its document",
       [&](World& w) { files().Write(Entry(w.x) + "/myCharacters/images/" + DataManager::CharacterFrameName(w.x, 0), "x"); },
       true, true, [&](const World& w) { EXPECT_FALSE(files().Exists(Entry(w.x))); }},
      {"ten thousand entries",
       [&](World& w) {
         for (int i = 0; i < 10000; ++i) {
           const Guid id = Guid::NewGuid();
           PlantCharacter(InEntry(id), id, "Planted", false);
           // The time is set after planting, because creating files in the folder would update it.
           // A higher i is a newer entry.
           files().SetTime(Entry(id), i);
           // The last KEEP entries planted are the newest, and inserting at the front puts the
           // newest first, as the listing does.
           if (i >= 10000 - int(Trash::KEEP)) w.expected.insert(w.expected.begin(), id);
         }
       },
       true, true,
       [&](const World&) {
         // The listed entries have been restored by now, so the ones counted are older. V took one
         // of the KEEP places when it was deleted and freed it when it came back, which leaves
         // KEEP - 1.
         int entries = 0;
         for (const auto& e : fs::directory_iterator(files() / "trash")) entries += e.is_directory();
         EXPECT_EQ(entries, int(Trash::KEEP) - 1);  // V went and came back: the newest others stay
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The manager of the previous case is closed before the files under it are removed.
    DataManager::DestroyInstance();
    EmptyDataFolder();
    TempFolder outside("storystage-outside");
    DataManager* dm = &Create();
    World world = MakeWorld(*dm);
    world.outside = outside.path();
    // Planting happens while the manager is running, so the listing below meets entries that were
    // not there at start-up. The restart further down covers a start with what is left of them.
    c.plant(world);
    // Taken after planting, since planting itself writes outside and into the library.
    const auto outsideBefore = Tree(outside.path());
    const auto liveBefore = LiveFiles(world);
    // SIGALRM ends the whole process by default. The timer runs until the second Create has
    // returned, so a start-up that hangs is caught too.
    alarm(120);  // a trash that waits on a FIFO fails the test instead of hanging it

    auto listing = [&] {
      std::vector<Guid> listed;
      // Entries come grouped by kind. Each case expects entries of a single kind, so the order of
      // the kinds does not affect the comparison.
      for (TrashKind kind : {TrashKind::Character, TrashKind::Background, TrashKind::Story})
        for (const Trash::Entry& e : dm->GetTrash(kind)) listed.push_back(e.id);
      return listed;
    };
    const std::vector<Guid> listed = listing();
    EXPECT_EQ(listed, world.expected);
    for (const Guid& id : listed) EXPECT_EQ(dm->RestoreFromTrash(id), c.restores);
    if (!c.restores) {
      EXPECT_EQ(listing(), listed);  // what could not come back stays
    }

    EXPECT_EQ(dm->TryDeleteCharacter(*world.v), c.deletes);
    if (c.deletes) {
      EXPECT_TRUE(dm->RestoreFromTrash(world.v->guid));
    }
    // Holds in both outcomes: V was either brought back or not deleted in the first place.
    EXPECT_TRUE(dm->customCharacters.count(world.v->guid));
    for (const std::string& frame : world.v->frames) EXPECT_TRUE(dm->GetTexture(frame)) << frame;

    EXPECT_EQ(Tree(outside.path()), outsideBefore);
    EXPECT_EQ(LiveFiles(world), liveBefore);
    // Read from memory before the manager closes, then compared with what the next start loads, so
    // a restore that reached memory but not the disk, or the other way round, is noticed.
    const std::vector<std::string> library = Library(*dm);
    DataManager::DestroyInstance();
    dm = &Create();
    alarm(0);
    EXPECT_EQ(Library(*dm), library);
    // Repeated because start-up must not touch the live files either.
    EXPECT_EQ(LiveFiles(world), liveBefore);
    if (c.after) c.after(world);
  }
}

}  // namespace
