// SPDX-License-Identifier: MIT
// The outermost frame of every program: an exception nothing else caught (memory
// exhausted, a library's error on an unexpected path) ends the program with a message
// and a failure code instead of std::terminate and a core dump.
#pragma once

#include <functional>

namespace platform {

/// Runs `body` and returns its exit code. An exception that leaves it is reported on
/// standard error as "<program>: <what it says>" ("out of memory" for std::bad_alloc)
/// and gives 1, the failure code of every program. Replacement files the body had open are removed
/// as the exception unwinds, so nothing half written is left.
int runGuarded(const char* program, const std::function<int()>& body);

} // namespace platform
