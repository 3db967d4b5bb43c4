#pragma once
#include <cstddef>
#include <cstdint>

namespace ks::render {

/// Counters of the last frame drawn (merges and cache sizes are running totals).
struct RenderStats {
  int drawCalls = 0;
  size_t triangles = 0;
  size_t staticItems = 0;     ///< items in the current static batches
  size_t dynamicItems = 0;    ///< dynamic mesh items drawn (summed over cameras)
  uint64_t staticMerges = 0;  ///< how often the static batches were rebuilt
  size_t cachedTexts = 0;

  void beginFrame() {
    drawCalls = 0;
    triangles = 0;
    dynamicItems = 0;
  }
};

}  // namespace ks::render
