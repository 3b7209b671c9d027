/*
 * Replaces the global operator new and delete of the whole test program, so that heap requests
 * made through new pass through two helpers, which add to a shared count while at least one
 * counter scope is open. The helpers take memory with malloc or aligned_alloc, and the delete
 * forms return both kinds with free. The count and the scope depth are shared by the process, so
 * allocations on other threads are included.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/TextureJobs.h"

namespace {

// A depth, not a flag: closing an inner scope leaves the outer one counting. Opening an inner
// scope does reset the total that both read.
std::atomic<int> g_counting{0};
std::atomic<std::size_t> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed) > 0) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc may return null for zero bytes, which would be mistaken below for running out of
    // memory.
    if (size == 0) size = 1;
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed) > 0) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 163 /
    // 64 * 64 = 128.
    std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded == 0) rounded = alignment;
    void* p = std::aligned_alloc(alignment, rounded);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace testing_support {

AllocationCounter::AllocationCounter() {
    // Pictures a scene's build handed to the texture worker are start-up work, not the counted
    // frames': they finish first, so the worker cannot allocate into the count.
    engine::WaitForTextureJobs();
    // The total is cleared before this scope starts counting, so the reset cannot wipe requests
    // the scope has already counted.
    g_allocations.store(0);
    g_counting.fetch_add(1);
}

AllocationCounter::~AllocationCounter() {
    g_counting.fetch_sub(1);
}

std::size_t AllocationCounter::Count() const noexcept {
    return g_allocations.load();
}

}  // namespace testing_support
