#pragma once
// Texts rendered by SDL_ttf in white into one single-channel atlas texture; the UI shader
// tints them, so a colour change or fade costs nothing. Cached by (text, size, weight, wrap
// width, alignment).
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "render/DrawList.h"
#include "render/Gl.h"
#include "render/ShelfPacker.h"

typedef struct _TTF_Font TTF_Font;

namespace ks::render {

/// Where a rendered text sits in the atlas, in atlas pixels.
struct TextImage {
  int x = 0, y = 0, w = 0, h = 0;
};

struct FontFiles {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class TextAtlas {
 public:
  /// Its size once grown; it starts at kStartSize (the first frame's few texts), as a software
  /// driver fills a new texture with zeros, 4 MB at the full size.
  static constexpr int kSize = 2048;
  static constexpr int kStartSize = 1024;

  explicit TextAtlas(FontFiles fonts = {});
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  /// Starts SDL_ttf and makes the texture (GL context current).
  bool init(std::string* error);
  /// The image of a text; nullptr for empty text, a missing font, or when the atlas is full
  /// (then full() turns true; clear() and ask again).
  const TextImage* find(const std::string& text, int sizePx, bool bold, int wrapWidth,
                        HAlign align);
  /// The width in pixels of one line of text as the font draws it (0 without the font).
  float measure(const std::string& text, int sizePx, bool bold);
  /// Pixels from one line's top to the next's.
  float lineSkip(int sizePx, bool bold);
  void clear();
  /// Makes the texture kSize across, emptied, if it is smaller (a window does it once its
  /// first frame is shown; a text that does not fit the smaller one does it too).
  void grow();
  /// Its width and height in texels.
  int size() const { return size_; }
  bool full() const { return full_; }
  void bind(GLenum unit) const;
  size_t cachedCount() const { return cache_.size(); }
  /// Set once when a font could not be opened; the text is then left out.
  const std::string& fontError() const { return fontError_; }

 private:
  TTF_Font* font(int sizePx, bool bold);

  FontFiles files_;
  GLuint texture_ = 0;
  int size_ = kStartSize;
  ShelfPacker packer_{kStartSize, kStartSize};
  std::unordered_map<std::string, TextImage> cache_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  bool full_ = false;
  bool ttfStarted_ = false;
  std::string fontError_;
};

}  // namespace ks::render
