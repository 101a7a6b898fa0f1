// A library that exports nothing but a free_string of its own, loaded
// globally before the fake engine: a lookup that took each export from the
// global scope separately would pair the engine with this free_string.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void free_string(char* p) { std::free(p); }
