// A stand-in for a control library: its registration exports note each call
// in the file TAVO_TEST_CONTROL_LOG names, so tests see what was called.
#include <cstdio>
#include <cstdlib>

namespace {
void Note(const char* pszWhat) {
    if (const char* pszLog = std::getenv("TAVO_TEST_CONTROL_LOG"))
        if (FILE* f = std::fopen(pszLog, "ab")) {
            std::fprintf(f, "%s\n", pszWhat);
            std::fclose(f);
        }
}
} // namespace

extern "C" __attribute__((visibility("default"))) long DllRegisterServer() {
    Note("register");
    return 0;
}

extern "C" __attribute__((visibility("default"))) long DllUnregisterServer() {
    Note("unregister");
    return 0;
}
