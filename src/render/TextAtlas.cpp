/*
 * Renders texts to alpha images, packs them into one texture and hands out where each one sits.
 * init() must come first, as find() returns null without the texture. find() serves repeats from
 * the cache; a miss opens the font if needed, then renders, packs and uploads. The cache and the
 * packer both describe what the texture holds and are emptied together, so rectangles handed out
 * before a clear() or an actual grow() no longer hold.
 */
#include "render/TextAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace ks::render {

TextAtlas::TextAtlas(FontFiles fonts) : files_(std::move(fonts)) {}

TextAtlas::~TextAtlas() {
  // Fonts must be closed before TTF_Quit() shuts down the library they belong to.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (texture_) glDeleteTextures(1, &texture_);
}

bool TextAtlas::init(std::string* error) {
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ttfStarted_ = true;
  }
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Left as the driver makes it: each image brings the zero border its filtering reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return true;
}

void TextAtlas::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
}

void TextAtlas::clear() {
  cache_.clear();
  packer_.reset();
  full_ = false;
}

void TextAtlas::grow() {
  if (size_ >= kSize || !texture_) return;
  size_ = kSize;
  // clear() resets the packer but cannot change its area, so a new one takes its place first.
  packer_ = ShelfPacker(kSize, kSize);
  clear();
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

TTF_Font* TextAtlas::font(int sizePx, bool bold) {
  auto key = std::make_pair(sizePx, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold ? files_.bold : files_.regular;
  TTF_Font* f = TTF_OpenFont(path.c_str(), sizePx);
  if (!f && fontError_.empty()) fontError_ = "cannot open font " + path + ": " + TTF_GetError();
  fonts_[key] = f;  // remember failures too, so a missing file is tried once
  return f;
}

float TextAtlas::measure(const std::string& text, int sizePx, bool bold) {
  TTF_Font* f = font(std::clamp(sizePx, 4, 256), bold);
  int w = 0, h = 0;
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float TextAtlas::lineSkip(int sizePx, bool bold) {
  TTF_Font* f = font(std::clamp(sizePx, 4, 256), bold);
  // Without a font the requested size stands in, so lines still advance.
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(sizePx);
}

const TextImage* TextAtlas::find(const std::string& text, int sizePx, bool bold, int wrapWidth,
                                 HAlign align) {
  if (text.empty() || !texture_) return nullptr;
  sizePx = std::clamp(sizePx, 4, 256);
  wrapWidth = std::max(0, wrapWidth);
  std::string key = text;
  // The zero byte keeps the text apart from the settings: without it "A" at size 14 and "A1" at
  // size 4 would share a key.
  key += '\0';
  key += std::to_string(sizePx) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
         std::to_string(static_cast<int>(align));
  auto it = cache_.find(key);
  // Pointers into the map survive later insertions but not clear(), which grow() also calls.
  if (it != cache_.end()) return &it->second;

  TTF_Font* f = font(sizePx, bold);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, align == HAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                             : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrapWidth));
  if (!s) return nullptr;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    s = c;
  }
  // A text larger than the whole atlas is cut to it rather than dropped.
  int w = std::min(s->w, kSize - 3), h = std::min(s->h, kSize - 3);
  // Each image is written with a border of zeros one texel wide (what linear filtering reads
  // beside its edges), so no part of the atlas needs clearing first, nor after a reset.
  int x = 0, y = 0;
  // The packer adds one more texel of padding each way, so a 10 x 5 text takes 12 x 7: the image
  // and a border on every side.
  if (!packer_.insert(w + 1, h + 1, x, y)) {
    SDL_FreeSurface(s);
    // The images handed out so far go with a smaller atlas: the caller lays its texts out again.
    grow();
    // Set after grow(), whose clear() would turn it off again. At full size grow() does nothing,
    // so room comes only from the caller's clear().
    full_ = true;
    return nullptr;
  }
  const int bw = w + 2;
  std::vector<uint8_t> alpha(static_cast<size_t>(bw) * (h + 2), 0);
  SDL_LockSurface(s);
  for (int row = 0; row < h; ++row) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(row) * s->pitch);
    uint8_t* out = alpha.data() + static_cast<size_t>(row + 1) * bw + 1;
    // ARGB8888 keeps alpha in the top byte of each 32-bit pixel; the text is white, so alpha is
    // all that matters.
    for (int col = 0; col < w; ++col) out[col] = static_cast<uint8_t>(src[col] >> 24);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are bw bytes with no gap between them; GL's default alignment of 4 would misread widths
  // such as 7.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, h + 2, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  // The cached rectangle leaves the border out.
  ++x;
  ++y;
  return &(cache_[key] = TextImage{x, y, w, h});
}

}  // namespace ks::render
