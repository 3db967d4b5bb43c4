#include "physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KS_BULLET_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_BULLET_POOLED 0
#endif
#endif
#ifndef KS_BULLET_POOLED
#define KS_BULLET_POOLED 1
#endif

namespace ks::bullet_memory {

namespace {

constexpr std::size_t kHeader = 16;  ///< before each block: its class (keeps 16-byte alignment)
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 32;  ///< blocks up to kClasses * kStep bytes, header included
constexpr std::size_t kSlab = 64 * 1024;
constexpr std::uint32_t kLarge = 0xffffffff;  ///< a block from the system allocator

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;  // worlds are made on the set-up thread and used on the main one
  FreeBlock* free[kClasses] = {};
  std::size_t slabBytes = 0;

  void* take(std::size_t size) {
    const std::size_t whole = size + kHeader;
    if (whole > kClasses * kStep) {
      auto* raw = static_cast<unsigned char*>(std::malloc(whole));
      if (!raw) return nullptr;
      *reinterpret_cast<std::uint32_t*>(raw) = kLarge;
      return raw + kHeader;
    }
    const std::size_t cls = (whole - 1) / kStep;  // blocks of (cls + 1) * kStep bytes
    std::lock_guard<std::mutex> hold(lock);
    if (!free[cls] && !carve(cls)) return nullptr;
    FreeBlock* b = free[cls];
    free[cls] = b->next;
    auto* raw = reinterpret_cast<unsigned char*>(b);
    *reinterpret_cast<std::uint32_t*>(raw) = static_cast<std::uint32_t>(cls);
    return raw + kHeader;
  }

  void give(void* p) {
    if (!p) return;
    auto* raw = static_cast<unsigned char*>(p) - kHeader;
    const std::uint32_t cls = *reinterpret_cast<std::uint32_t*>(raw);
    if (cls == kLarge) {
      std::free(raw);
      return;
    }
    std::lock_guard<std::mutex> hold(lock);
    auto* b = reinterpret_cast<FreeBlock*>(raw);
    b->next = free[cls];
    free[cls] = b;
  }

  /// A new slab cut into blocks of class `cls`, in address order on the free list.
  bool carve(std::size_t cls) {
    auto* slab = static_cast<unsigned char*>(std::malloc(kSlab));
    if (!slab) return false;
    slabBytes += kSlab;
    const std::size_t block = (cls + 1) * kStep;
    const std::size_t n = kSlab / block;
    for (std::size_t i = n; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
      b->next = free[cls];
      free[cls] = b;
    }
    return true;
  }
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: Bullet objects may outlive static teardown
  return *p;
}

void* takeBlock(std::size_t size) { return pool().take(size); }
void giveBlock(void* p) { pool().give(p); }

}  // namespace

bool install() {
#if KS_BULLET_POOLED
  static const bool done = [] {
    pool();
    btAlignedAllocSetCustom(takeBlock, giveBlock);
    return true;
  }();
  return done;
#else
  return false;
#endif
}

std::size_t slabBytes() {
  Pool& p = pool();
  std::lock_guard<std::mutex> hold(p.lock);
  return p.slabBytes;
}

}  // namespace ks::bullet_memory
