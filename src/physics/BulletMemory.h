#pragma once
// Internal to the physics layer: where Bullet's small allocations come from.
#include <cstddef>

namespace ks {

/// Bullet makes a broadphase entry and tree nodes for every body, each a small allocation of
/// its own, and lets go of them one at a time. In a large scene those many small blocks, freed
/// into the system allocator all at once, cost more to tidy away (its free lists visit them
/// all again) than the rest of the release. Bullet's small blocks therefore come from fixed
/// size classes carved from large slabs and go back to the class's free list when freed: no
/// later tidying, and the next world's bodies reuse them. Large blocks go to the system
/// allocator as before. The slabs are kept for the program's life.
///
/// Set up before any Bullet object is made (a static initialiser of the physics world's file).
/// Under AddressSanitizer Bullet keeps the system allocator, so that its memory stays checked.
namespace bullet_memory {
/// Sends Bullet's allocations through the size classes (once; later calls do nothing). True
/// when they go there in this build.
bool install();
/// Bytes of the slabs taken so far (for tests).
std::size_t slabBytes();
}  // namespace bullet_memory

}  // namespace ks
