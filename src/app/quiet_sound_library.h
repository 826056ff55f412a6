#pragma once

// Keeps the Linux sound library's own error lines ("ALSA lib ... cannot find card '0'") off the
// terminal. On a machine without a sound card it prints several of them each start before the
// game's own one-line warning about falling back to silence, which says all the player needs.
// Call once before audio is opened; does nothing where the library is not installed.
void QuietSoundLibraryErrors();
