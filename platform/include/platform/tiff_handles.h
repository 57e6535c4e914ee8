// SPDX-License-Identifier: MIT
// TiffFile: an open libtiff handle that owns itself and collects the library's
// errors and warnings for this handle only, so they become the caller's error
// text instead of lines printed from deep inside the library.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <tiffio.h>

namespace platform {

class TiffFile {
public:
    TiffFile() = default;
    /// Opens `path` with a libtiff mode ("r", "w", "w8", ...). Check with operator bool;
    /// on failure error() says why.
    static TiffFile open(const std::filesystem::path& path, const char* mode);

    explicit operator bool() const { return tiff_ != nullptr; }
    TIFF* get() const { return tiff_.get(); }
    /// Errors reported for this handle (or by the failed open), oldest first.
    const std::string& error() const { return messages_->errors; }
    /// Flushes and closes; false when libtiff reported a write error on the way.
    bool close();

private:
    struct Messages {
        std::string errors;
    };
    struct Closer {
        void operator()(TIFF* tiff) const {
            if (tiff) TIFFClose(tiff);
        }
    };
    std::unique_ptr<Messages> messages_ = std::make_unique<Messages>();
    std::unique_ptr<TIFF, Closer> tiff_;
};

/// Silences libtiff's process-wide handlers; per-handle handlers of TiffFile still
/// collect everything. Called once by every program at start (idempotent).
void silenceTiffGlobalHandlers();

} // namespace platform
