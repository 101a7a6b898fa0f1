// With the real engine and the real text recognition in one process, GCC 12's
// leak tracer misreads one library's dynamic thread-local block (a range of
// 32 GiB starting near address 0) and crashes after the tests have passed.
// So this program's leak scan leaves thread-local storage out. Two blocks
// that only thread-local storage points to then read as leaks, and both
// belong to the libraries: GLib's per-thread data and glibc's list of
// thread_local destructors.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libglib-2.0.so\n"
         "leak:__cxa_thread_atexit_impl\n";
}
