#pragma once

// Every benchmark program counts its heap allocations: operator new in all its forms is
// replaced by one that counts, and SDL (with SDL_image and SDL_ttf, which allocate through it)
// is handed counting memory functions before anything starts it, so a bench can report
// allocations per frame, the software renderer's scratch surfaces included.
long AllocationCount();
// Of them, those made through SDL's allocator.
long SdlAllocationCount();
