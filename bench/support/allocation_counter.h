#pragma once

// Every benchmark program counts its heap allocations: operator new in all its forms is
// replaced by one that counts, so a bench can report allocations per frame.
long AllocationCount();
