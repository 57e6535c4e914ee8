// SPDX-License-Identifier: MIT
// Options of the sanitizer runtimes, built into every program and test of the checked
// build, so that a program started by a test, by ./run fuzz or by hand reports the same
// way: any report ends the process with a failure. LeakSanitizer ignores two one-time
// leaks of system libraries and nothing else: fontconfig's cache of the system's font
// configuration, and glibc's copy of LOCPATH that newlocale() builds with argz_add_sep()
// and never frees (the tests set LOCPATH for their decimal-comma locale; libp11-kit
// calls newlocale() once when Qt loads its CUPS printing plugin). The fast unwinder
// stops inside glibc, so the second is named by the glibc function that allocates it.
extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1:detect_invalid_pointer_pairs=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:argz_add_sep\n";
}

} // extern "C"
