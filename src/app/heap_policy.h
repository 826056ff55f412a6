#pragma once

// Keeps memory the game frees for its own reuse instead of handing it back to the system on
// every large free. Building a map save allocates several megabytes at once (the object graph
// and the bytes); by default the C library maps such blocks freshly and unmaps them when freed,
// so every save paid for page faults on all of it again, more than the encoding itself, and the
// cost per point grew with the map. Call once at start, before the game allocates much.
void KeepFreedMemoryForReuse();
