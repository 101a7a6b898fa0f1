// FreeXL 1.0.6 loses a 16-byte block when it gives up on some malformed
// compound files (its own allocation, freed by nothing it exposes; our
// handle is closed on every path). The leak checker is told to accept that
// one library's leaks and still reports every other.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }
