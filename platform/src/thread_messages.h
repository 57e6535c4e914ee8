// SPDX-License-Identifier: MIT
// The per-thread store of library messages behind takeFreeImageMessages, shared by
// FreeImage's message handler and libtiff's process-wide error handler.
#pragma once

#include <string>

namespace platform::detail {

/// Appends one message to this thread's store (bounded: a broken file can make a
/// decoder report once per row).
void appendThreadMessage(const std::string& message);

} // namespace platform::detail
