// SPDX-License-Identifier: MIT
// The catch-all of every program's main().
#include "platform/guarded_main.h"

#include <cstdio>
#include <exception>
#include <new>

namespace platform {

// Returns body's result; an exception escaping it becomes one line "program: text" on stderr and
// status 1. bad_alloc is caught first because it derives from std::exception and would otherwise
// print only its own what().
int runGuarded(const char* program, const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unknown error\n", program);
    }
    return 1;
}

} // namespace platform
