// With the real engine and the real text recognition in one process, GLib
// (which Qt's event loop and Poppler bring in) keeps a block of per-thread
// data it never frees; the leak is the library's, not ours.
//
// The leak scan keeps its default and looks into thread-local storage.
// Leaving that out instead makes the blocks the C library's loader gives a
// dlopen'ed library for its thread-local variables read as leaks, and the
// scanner's own rule that excuses them names a loader function that only the
// loader's debug symbols (libc6-dbg) reveal: a fresh machine then fails
// here with two leaks in ld-linux-x86-64.so.2.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
