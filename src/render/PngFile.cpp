/*
 * Writes and reads PNG images as 8-bit RGBA, rows tightly packed. Writing uses libpng's row
 * interface, whose errors arrive by longjmp; reading uses its simplified interface, which returns
 * a status. Both return false on failure and fill error if it is not null.
 */
#include "render/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace ks::render {
namespace {

// Lets the unique_ptr close the file on each return path after opening.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // A 2 by 2 image needs 16 bytes; a longer buffer passes and its tail is ignored.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4)
    return fail("no pixels to write");
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return fail("cannot open " + path + ": " + std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return fail("libpng could not start");
  }
  // With no handlers given, a libpng error jumps back here, so this must come before the first
  // write call.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail("writing " + path + " failed");
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * w * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk only now, and FileCloser discards the result of
  // fclose.
  if (std::fflush(f.get()) != 0) return fail("writing " + path + " failed");
  return true;
}

bool readPng(const std::string& path, PngImage& out, std::string* error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    if (error) *error = "cannot read " + path + ": " + img.message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it: 4 by 2 pixels give 32 bytes.
  img.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
  // On failure here, out already has its new size.
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    if (error) *error = "cannot decode " + path + ": " + img.message;
    png_image_free(&img);
    return false;
  }
  return true;
}

}  // namespace ks::render
