// Sanitizer builds only: the OpenGL and sound drivers that SDL and Mesa load at run time are
// never unloaded, so the leak checker at exit can still name them. Their own allocations are
// then matched by the suppressions in tests/lsan.supp instead of showing as unknown frames.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
