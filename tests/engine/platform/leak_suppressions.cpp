// Under the sanitizer build: D-Bus, which SDL opens with its video subsystem, keeps a buffer that
// only dbus_shutdown() frees, and SDL calls that only when it quits altogether, which the window
// tests avoid (display_session.hpp). The leak checker is told to expect it.

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
