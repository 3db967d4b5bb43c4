#pragma once
// Writing and reading 8-bit RGBA PNG files (libpng).
#include <cstdint>
#include <string>
#include <vector>

namespace ks::render {

/// Writes RGBA pixels (top row first). False with the reason in `error` on failure.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              std::string* error);

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  ///< top row first
};

/// Reads any PNG as 8-bit RGBA. False with the reason in `error` on failure.
bool readPng(const std::string& path, PngImage& out, std::string* error);

}  // namespace ks::render
