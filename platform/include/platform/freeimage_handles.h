// SPDX-License-Identifier: MIT
// Owners of FreeImage handles, and the one place FreeImage's messages arrive.
#pragma once

#include <FreeImage.h>
#include <memory>
#include <string>

namespace platform {

struct FreeImageBitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) FreeImage_Unload(bitmap);
    }
};
struct FreeImageMemoryDeleter {
    void operator()(FIMEMORY* memory) const {
        if (memory) FreeImage_CloseMemory(memory);
    }
};
struct FreeImageMultiBitmapDeleter {
    void operator()(FIMULTIBITMAP* multi) const {
        if (multi) FreeImage_CloseMultiBitmap(multi, 0);
    }
};

using FreeImageBitmap = std::unique_ptr<FIBITMAP, FreeImageBitmapDeleter>;
using FreeImageMemory = std::unique_ptr<FIMEMORY, FreeImageMemoryDeleter>;
using FreeImageMultiBitmap = std::unique_ptr<FIMULTIBITMAP, FreeImageMultiBitmapDeleter>;

/// Routes FreeImage's messages to a per-thread buffer instead of standard output.
/// Safe to call many times; every program calls it once at start.
void installFreeImageMessageHandler();
/// The messages FreeImage reported on this thread since the last call, then clears them.
std::string takeFreeImageMessages();

} // namespace platform
