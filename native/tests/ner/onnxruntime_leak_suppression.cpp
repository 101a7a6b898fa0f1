// ONNX Runtime allocates a few bytes while creating its environment that it
// never frees and no longer points to; LeakSanitizer would fail every test
// that runs the model. Only the runtime's own allocations are excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libonnxruntime.so\n"; }
