#pragma once
// Pixel-art icons of the interface (16 x 16, dark outline so they read on any button colour),
// and the stage's curtain and floor textures. Every picture is parsed once and shared.
#include "engine/Texture.h"

namespace content {

enum class IconId {
  NewStory,
  Characters,
  Backgrounds,
  Stories,
  Play,
  Back,
  Star,
  StarEmpty,
  Trash,
  Plus,
  Check,
  Cross,
  Pencil,
  Eraser,
  Bucket,
  Picker,
  Hand,
  Undo,
  Redo,
  Copy,
  Paste,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
  ZoomIn,
  ZoomOut,
  Sound,
  Eye,
  EyeClosed,
  Clock,
  Repeat,
  Speech,
  Broadcast,
  Flag,
  Palette,
  Curtain,
  Smile,
  // Libraries and stories.
  Swap,
  Scene,
  Point,
  // Drawing editors.
  Broom,      // clear the picture
  Mirror,     // the mirror brush
  OnionSkin,  // show the frame before, faintly
  // Scene editor
  Block,  // three command blocks snapped together: a character's program
  // Code editor
  Footsteps,    // two footprints: a Move block walks
  SpeedSlow,    // a snail: the slowest walk
  SpeedMedium,  // a rabbit
  SpeedFast,    // a rocket
  Ear,          // waits until it hears a message
  UnknownFace,  // "?": no character chosen yet
  Finger,       // a hand with its finger out: the hint that drags a first block in
  // Tile and background editors.
  Tile,
  // Dialogs.
  No,  // a red ring with a bar across: this cannot be done
  // Story files.
  Share,      // an arrow leaving a box: this story goes to another device
  StoryFile,  // a page with a story's star: a file of stories
  Backup,     // everything into the chest
  Restore,    // everything back out of the chest
  DropFile,   // a page going down into a window
  Key,        // the grown-ups' corner
  Backspace,  // the number pad's delete
  // Films.
  Film,  // a strip of film: the story as a moving picture to send
  Licence,    // a page with a seal: the app's licence and its libraries'
  // Stories read aloud.
  ReadAloud,  // a face speaking, its sound going out
  Count
};

// The shared picture of an icon. Callers that change pixels must copy it first.
engine::TexturePtr Icon(IconId id);

// Red velvet with vertical folds, 16 x 32, tiles vertically and horizontally.
engine::TexturePtr CurtainFabric();
// The curtain's lower hem: gold trim with tassels over velvet, 16 x 8, tiles horizontally.
engine::TexturePtr CurtainTrim();
// Wooden stage boards, 16 x 16, tiles both ways.
engine::TexturePtr StageFloor();

}  // namespace content
