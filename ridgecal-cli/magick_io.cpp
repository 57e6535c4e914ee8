// SPDX-License-Identifier: MIT
// GraphicsMagick's start-up and the replacing write of a finished page.
#include "magick_io.h"

#include "platform/replacement_file.h"

#include <magick/api.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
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

[[noreturn]] void throwWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error("Unable to write file (" + path.string() + ") [" + reason + "]");
}

struct StreamCloser {
    void operator()(FILE* stream) const {
        if (stream) std::fclose(stream);
    }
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
    // Only the temporary file is ever written; without one nothing is written at all.
    platform::ReplacementFile replacement(target);
    if (!replacement.ready()) throwWriteError(target, replacement.error());
    const int descriptor = ::fcntl(replacement.descriptor(), F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<FILE, StreamCloser> stream(descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr);
    if (!stream) {
        const std::string reason = std::strerror(errno);
        if (descriptor >= 0) ::close(descriptor);
        throwWriteError(target, reason);
    }
    {
        const StreamRedirect redirect(image, stream.get());
        image.write(fileName);
    }
    // Flushing is where a full disk shows up at the latest.
    if (std::fclose(stream.release()) != 0) throwWriteError(target, std::strerror(errno));
    if (!replacement.commit()) throwWriteError(target, replacement.error());
}
