// SPDX-License-Identifier: MIT
// TiffFile: an open libtiff handle that owns itself and collects the library's
// errors for this handle only, so they become the caller's error text instead of
// lines printed from deep inside the library. Every TIFF the suite opens itself, on
// disk or in memory, is opened here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tiffio.h>
#include <vector>

namespace platform {

class TiffFile {
public:
    TiffFile() = default;
    TiffFile(TiffFile&&) noexcept = default;
    /// Closes the handle held before taking `other`'s.
    TiffFile& operator=(TiffFile&& other) noexcept;
    ~TiffFile() = default;

    /// Opens `path` with a libtiff mode ("r", "w", "w8", ...). Check with operator bool;
    /// on failure error() says why. A file to read must be a regular file.
    static TiffFile open(const std::filesystem::path& path, const char* mode);
    /// Opens a TIFF held in memory: mode "r" reads `bytes`, mode "w" writes into a buffer
    /// that starts as `bytes` (pass an empty vector with the capacity the file will need).
    /// The handle owns the buffer; memoryBytes() shows it, also after close().
    static TiffFile openMemory(std::vector<std::uint8_t> bytes, const char* mode);

    explicit operator bool() const { return tiff_ != nullptr; }
    TIFF* get() const { return tiff_.get(); }
    /// Errors reported for this handle (or by the failed open), oldest first.
    const std::string& error() const;
    /// The bytes of a TIFF opened with openMemory (empty for a file on disk).
    const std::vector<std::uint8_t>& memoryBytes() const;
    /// Flushes and closes; false when libtiff reported a write error on the way.
    bool close();

private:
    struct Messages {
        std::string errors;
    };
    // A TIFF file in memory: its bytes and the position libtiff reads and writes at.
    struct Memory {
        std::vector<std::uint8_t> bytes;
        toff_t position = 0;
    };
    struct MemoryProcedures;
    struct Closer {
        void operator()(TIFF* tiff) const {
            if (tiff) TIFFClose(tiff);
        }
    };
    // Declared before the handle: closing a handle may still write to its buffer or
    // report an error, so the handle goes first.
    std::unique_ptr<Messages> messages_ = std::make_unique<Messages>();
    std::unique_ptr<Memory> memory_;
    std::unique_ptr<TIFF, Closer> tiff_;
};

/// Keeps libtiff's process-wide handlers from printing: warnings (unknown tags, say)
/// are dropped, and so are errors unless routeTiffErrorsToThreadMessages was called.
/// Per-handle handlers of TiffFile collect everything of their own handles whatever
/// the process-wide ones do. Called once by every program at start (idempotent).
void silenceTiffGlobalHandlers();

/// Like silenceTiffGlobalHandlers, but from now on the errors of handles libtiff opens
/// for other libraries (FreeImage's TIFF plugin) join the calling thread's FreeImage
/// messages (takeFreeImageMessages), so that a failed load or save can say why. Only
/// for code linked into the program itself: a library loaded at run time must not
/// call it, as libtiff would keep a handler pointing into the library after unloading.
void routeTiffErrorsToThreadMessages();

} // namespace platform
