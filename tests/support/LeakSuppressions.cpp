// Leaks inside system libraries (audio and video drivers, D-Bus) that the app cannot free.
// LeakSanitizer asks for this list when the test binary exits.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libasound\n"
         "leak:libpulse\n"
         "leak:libX11\n";
}
