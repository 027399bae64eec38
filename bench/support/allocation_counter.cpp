/*
 * Each counted allocation adds one to a relaxed atomic before it goes on to malloc, calloc or
 * realloc. Frees are not counted, so the totals only grow, and a caller measures a stretch of work
 * by subtracting two readings. SDL requests raise both counters, which makes the SDL figure a part
 * of the total.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL2/SDL.h>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> sdlAllocations{0};

void CountSdl() {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  allocations.fetch_add(1, std::memory_order_relaxed);
}
void* SdlMalloc(std::size_t size) {
  CountSdl();
  return std::malloc(size);
}
void* SdlCalloc(std::size_t count, std::size_t size) {
  CountSdl();
  return std::calloc(count, size);
}
// A resize counts as one allocation, even if the block grows in place.
void* SdlRealloc(void* p, std::size_t size) {
  CountSdl();
  return std::realloc(p, size);
}
void SdlFree(void* p) { std::free(p); }

// Before main, so before SDL has allocated anything; SDL's own functions are malloc and free,
// so memory it might have handed out earlier is freed the same way.
const bool sdlCounted = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for exhausted memory here, so an empty request
  // takes one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

}  // namespace

long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// -1 tells that SDL refused the functions, so it can't be mistaken for a count of zero.
long SdlAllocationCount() { return sdlCounted ? sdlAllocations.load(std::memory_order_relaxed) : -1; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
