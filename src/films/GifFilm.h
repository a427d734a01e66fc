#pragma once
// An animated GIF made frame by frame from a film's pictures, with giflib.
//
// One palette for the whole film, exact: the app draws with few colours, so nothing is
// dithered. Index 0 is left out of it as the transparent index; the palette holds the 255
// colours that cover the most changed pixels over the whole film (of equal counts, the lower
// 0xRRGGBB first). A frame that shows a colour the palette lacks (the soft edges of large
// text can bring more) carries its own palette instead, of that frame's colours; should one
// frame itself hold more than 255, the 255 that cover the most of its pixels are exact and
// each other colour shows as the nearest of them (the least sum of squared red, green and
// blue differences; of equals, the first). Alpha is not kept: a frame is opaque.
//
// Each frame after the first holds only the rectangle of pixels that changed, with the pixels
// in it that did not change transparent, over the frame before (left in place); a frame that
// changes nothing lengthens the one before. A pixel an earlier frame could only show as its
// nearest is sent again with the next frame, exact where that frame's palette has room. Encoding runs frame by frame (EncodeNext), so it
// too can be done in slices.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"

namespace films {

class GifFilm {
 public:
  static constexpr int MAX_COLORS = 255;
  static constexpr uint8_t TRANSPARENT_INDEX = 0;

  GifFilm(int width, int height);
  ~GifFilm();
  GifFilm(const GifFilm&) = delete;
  GifFilm& operator=(const GifFilm&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // Adds a picture of Width() x Height() pixels, rows from the top, shown for `centiseconds`.
  void AddFrame(const std::vector<engine::Color32>& pixels, int centiseconds);
  // The frames kept (a picture that changed nothing makes none).
  size_t FrameCount() const { return m_frames.size(); }
  // Once encoding began: the colours of the film's palette, the frames that needed their own,
  // and the colours that had no room in a frame's palette and show as their nearest.
  size_t ColorCount() const { return m_palette.size(); }
  size_t FramesWithOwnPalette() const { return m_ownPalettes; }
  size_t ApproximatedColors() const { return m_approximated; }

  // Writes the file's start; then each EncodeNext writes one frame (true while more are
  // left); Finish ends the file and gives its bytes. False, or an empty result, on a giflib
  // error.
  bool BeginEncoding();
  bool EncodeNext();
  float EncodedFraction() const;
  std::vector<uint8_t> Finish();

 private:
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int delay = 0;  // centiseconds
    std::vector<uint32_t> colors;  // 0xRRGGBB, or UNCHANGED
  };
  static constexpr uint32_t UNCHANGED = 0xff000000;
  static constexpr uint32_t UNSHOWN = 0xfe000000;  // before the first frame
  void EndEncoding();

  int m_width, m_height;
  std::vector<engine::Color32> m_last;  // the picture before, as given
  std::vector<Frame> m_frames;
  std::vector<uint32_t> m_palette;      // the film's: palette index i + 1
  std::unordered_map<uint32_t, uint8_t> m_indices;
  size_t m_ownPalettes = 0;
  size_t m_approximated = 0;
  // While encoding: the picture as it is, and as the GIF shows it so far (0xRRGGBB each);
  // whether they differ anywhere.
  std::vector<uint32_t> m_true;
  std::vector<uint32_t> m_shown;
  bool m_stale = false;

  void* m_gif = nullptr;  // GifFileType while encoding
  std::vector<uint8_t> m_bytes;
  size_t m_next = 0;
  bool m_failed = false;
};

}  // namespace films
