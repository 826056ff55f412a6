#include "app/heap_policy.h"

#include <malloc.h>

namespace {

// Above any block the game allocates in one piece (a full-grid save's graph is a few MiB).
constexpr int kMapThreshold = 64 << 20;
// Free memory at the top of the heap beyond this goes back to the system.
constexpr int kTrimThreshold = 128 << 20;

}  // namespace

void KeepFreedMemoryForReuse() {
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}
