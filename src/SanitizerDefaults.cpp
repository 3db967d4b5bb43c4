// Linked into every program of a sanitizer build (KERBSIDE_SANITIZE): the settings the
// sanitizers read at start-up, before main, and one change to how libraries unload. Options set
// in the environment still come on top.
extern "C" {

// Report every fault with its stack and stop at the first undefined behaviour.
const char* __asan_default_options() { return "check_initialization_order=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Leaks are faults, except the system libraries' own that the suppression file names.
const char* __lsan_default_options() {
  return "suppressions=" KERBSIDE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Libraries opened at run time stay loaded until exit. The GL driver (Mesa's swrast_dri.so,
// opened through SDL and libGLX) is unloaded when a window closes; the blocks it still points
// to from its own data then look leaked to the leak check at exit, with stacks in an "unknown
// module". Kept loaded, its pointers are seen and nothing of it is reported. This definition
// takes the place of the C library's for the whole process.
__attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }
}
