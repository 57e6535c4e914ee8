// SPDX-License-Identifier: MIT
#include "magick_io.h"

#include <magick/api.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ImageInfoDeleter {
    void operator()(MagickLib::ImageInfo* info) const {
        if (info) MagickLib::DestroyImageInfo(info);
    }
};
using ImageInfoHandle = std::unique_ptr<MagickLib::ImageInfo, ImageInfoDeleter>;

// A name may carry an explicit format ("tiff:page"); the file is then the part after
// it. Without one, GraphicsMagick decides by the extension of the name.
std::filesystem::path outputPath(const Magick::Image& image, const std::string& fileName) {
    ImageInfoHandle info(MagickLib::CloneImageInfo(image.constImageInfo()));
    std::strncpy(info->filename, fileName.c_str(), MaxTextExtent - 1);
    info->filename[MaxTextExtent - 1] = '\0';
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    MagickLib::SetImageInfo(info.get(), MagickTrue, &exception);
    MagickLib::DestroyExceptionInfo(&exception);
    return info->affirm ? std::filesystem::path(info->filename) : std::filesystem::path(fileName);
}

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& path) {
    throw std::runtime_error(std::string(what) + " (" + path.string() + ") [" + std::strerror(errno) + "]");
}

// A hidden, unique file beside the target (same file system, so the final rename
// is atomic); removed again unless it was renamed into place. Not open when the
// folder takes no new file.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path& target) {
        const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        std::string hiddenName(".");
        hiddenName += target.filename().string();
        hiddenName += ".partial-XXXXXX";
        std::string pattern = (folder / hiddenName).string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) return;
        path_ = pattern;
        // mkstemp makes the file private; the finished image gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor, 0666 & ~mask);
        stream_.reset(::fdopen(descriptor, "wb"));
        if (!stream_) ::close(descriptor);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    bool isOpen() const { return stream_ != nullptr; }
    FILE* stream() const { return stream_.get(); }

    /// Flushes and closes; a full disk shows up here at the latest.
    void close(const std::filesystem::path& target) {
        if (std::fclose(stream_.release()) != 0) throwFileError("Unable to write file", target);
    }

    /// Renames the closed file to `target`; nothing is removed afterwards.
    void moveTo(const std::filesystem::path& target) {
        std::filesystem::rename(path_, target);
        path_.clear();
    }

private:
    struct Closer {
        void operator()(FILE* stream) const {
            if (stream) std::fclose(stream);
        }
    };
    std::filesystem::path path_;
    std::unique_ptr<FILE, Closer> stream_;
};

// GraphicsMagick writes into an open stream when the image info carries one; the
// image keeps the name it was asked to write under, so the file is byte for byte
// what a direct write would give (TIFF even records that name).
class StreamRedirect {
public:
    StreamRedirect(Magick::Image& image, FILE* stream) : image_(image) { image_.imageInfo()->file = stream; }
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;
    ~StreamRedirect() { image_.imageInfo()->file = nullptr; }

private:
    Magick::Image& image_;
};

} // namespace

void initializeGraphicsMagick(const char* programPath, const std::filesystem::path& programDir) {
    static bool configured = false;
    if (!configured && std::filesystem::exists(programDir / kFontMapFileName)) {
        std::string searchPath = programDir.string();
        if (const char* current = std::getenv("MAGICK_CONFIGURE_PATH"); current && *current)
            searchPath += std::string(":") + current;
        ::setenv("MAGICK_CONFIGURE_PATH", searchPath.c_str(), 1);
    }
    configured = true;
    Magick::InitializeMagick(programPath);
}

void writeImageReplacing(Magick::Image& image, const std::string& fileName) {
    const auto target = outputPath(image, fileName);
    PartialFile partial(target);
    if (!partial.isOpen()) {
        // No file can be made beside the target (a missing or closed folder): let
        // GraphicsMagick open the target itself, so that it says in its own words why
        // it cannot, and nothing is left behind.
        image.write(fileName);
        return;
    }
    {
        const StreamRedirect redirect(image, partial.stream());
        image.write(fileName);
    }
    partial.close(target);
    partial.moveTo(target);
}
