// SPDX-License-Identifier: MIT
// Owners of FreeImage handles, FreeImage's I/O over an open file, and the one place
// FreeImage's messages arrive.
#pragma once

#include <FreeImage.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// FreeImage_Unload, and the pixel memory of a bitmap made by allocateUnclearedBitmap.
void unloadBitmap(FIBITMAP* bitmap);

struct FreeImageBitmapDeleter {
    void operator()(FIBITMAP* bitmap) const {
        if (bitmap) unloadBitmap(bitmap);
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

/// A standard `width` x `height` bitmap of `bpp` bits (FIT_BITMAP, rows bottom-up, rows
/// padded to 4 bytes, a grey palette at 8 bits) whose pixel memory has not been touched
/// yet. FreeImage_Allocate clears every byte on the calling thread; for a picture of tens
/// of megabytes that serial pass, page faults included, costs as much as a parallel fill
/// of its rows would on one core. Here each worker faults in the rows it writes. The
/// bytes are undefined until written, so the caller writes every byte of every row,
/// padding included. Null when memory runs out or the size is not positive. Freed by
/// FreeImageBitmap like any bitmap; copies (FreeImage_Clone) are ordinary bitmaps.
FreeImageBitmap allocateUnclearedBitmap(int width, int height, int bpp);

/// The bitmap FreeImage_Allocate makes, every pixel byte zero, but cleared (and faulted
/// in) by the workers side by side, a band of rows each, instead of by the calling
/// thread alone. Null as allocateUnclearedBitmap.
FreeImageBitmap allocateClearedBitmap(int width, int height, int bpp);

/// FreeImage's handle I/O (FreeImage_SaveToHandle and its kin) over an open file, such
/// as the temporary file of a ReplacementFile, buffered through stdio. The file is
/// reached through a duplicate of `descriptor`, which stays the caller's.
class FreeImageFileIo {
public:
    explicit FreeImageFileIo(int descriptor);
    FreeImageFileIo(const FreeImageFileIo&) = delete;
    FreeImageFileIo& operator=(const FreeImageFileIo&) = delete;

    /// False when the file could not be opened for writing.
    explicit operator bool() const { return stream_ != nullptr; }
    FreeImageIO* io() { return &io_; }
    fi_handle handle() { return this; }
    /// Runs before every write FreeImage makes; returning false fails that write (and so
    /// the save). Empty: nothing runs.
    std::function<bool()> beforeWrite;
    /// Flushes and closes the file; false when a write failed on the way (a full disk),
    /// with error() set.
    bool close();
    /// Why the file could not be opened, written or closed; empty when nothing failed.
    const std::string& error() const { return error_; }

private:
    struct StreamCloser {
        void operator()(std::FILE* stream) const {
            if (stream) std::fclose(stream);
        }
    };
    static unsigned read(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned write(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static int seek(fi_handle handle, long offset, int origin);
    static long tell(fi_handle handle);

    FreeImageIO io_{read, write, seek, tell};
    std::unique_ptr<std::FILE, StreamCloser> stream_;
    std::string error_;
};

class ReplacementFile;

/// Saves `bitmap` as `format` (FreeImage_SaveToHandle with `flags`) into the temporary
/// file of `file` through a FreeImageFileIo, so that every write is checked: FreeImage
/// does not notice a short write (a full disk) on its own. `beforeWrite` as in
/// FreeImageFileIo. False when FreeImage refused or a write failed, with `why` (when
/// given) saying so, the system's words before FreeImage's. The caller commits `file`.
bool saveToReplacementFile(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags, ReplacementFile& file,
                           std::string* why = nullptr, std::function<bool()> beforeWrite = {});

/// Routes FreeImage's messages to a per-thread buffer instead of standard output.
/// Safe to call many times; every program calls it once at start.
void installFreeImageMessageHandler();
/// The messages FreeImage (and, once routeTiffErrorsToThreadMessages was called,
/// libtiff inside FreeImage's TIFF plugin) reported on this thread since the last
/// call, oldest first, one per line; then clears them.
/// Called before a load or save to drop stale messages, and after it to learn why it failed.
std::string takeFreeImageMessages();

} // namespace platform
