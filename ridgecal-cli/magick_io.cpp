// SPDX-License-Identifier: MIT
// GraphicsMagick's start-up and the replacing write of a finished page.
#include "magick_io.h"

#include "platform/replacement_file.h"
#include "platform/tiff_handles.h"

#include <magick/api.h>

#include <algorithm>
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

// What a name asks for: the file, and the format GraphicsMagick picks for it. A name
// may carry an explicit format ("tiff:page"); the file is then the part after it.
// Without one, GraphicsMagick decides by the extension of the name.
struct WriteTarget {
    std::filesystem::path file;
    std::string format;
};

WriteTarget writeTarget(const Magick::Image& image, const std::string& fileName) {
    ImageInfoHandle info(MagickLib::CloneImageInfo(image.constImageInfo()));
    std::strncpy(info->filename, fileName.c_str(), MaxTextExtent - 1);
    info->filename[MaxTextExtent - 1] = '\0';
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    MagickLib::SetImageInfo(info.get(), MagickTrue, &exception);
    MagickLib::DestroyExceptionInfo(&exception);
    return {info->affirm ? std::filesystem::path(info->filename) : std::filesystem::path(fileName),
            info->magick};
}

// True when GraphicsMagick writes `format` with the coder of `known` ("TIF" and "TIFF",
// "JPG" and "JPEG" are one coder each under two names).
bool sameCoder(const std::string& format, const char* known) {
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    const MagickLib::MagickInfo* asked = MagickLib::GetMagickInfo(format.c_str(), &exception);
    const MagickLib::MagickInfo* coder = MagickLib::GetMagickInfo(known, &exception);
    MagickLib::DestroyExceptionInfo(&exception);
    return asked && coder && asked->encoder && asked->encoder == coder->encoder;
}

// GraphicsMagick's TIFF coder records the name written under as DocumentName; the
// file written under its temporary name gets the name it replaces. False when the
// file cannot be opened or rewritten as TIFF.
bool recordDocumentName(const std::filesystem::path& file, const std::filesystem::path& name) {
    platform::TiffFile tiff = platform::TiffFile::open(file, "r+");
    char* recorded = nullptr;
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_DOCUMENTNAME, &recorded)) return static_cast<bool>(tiff);
    return TIFFSetField(tiff.get(), TIFFTAG_DOCUMENTNAME, name.c_str()) && TIFFRewriteDirectory(tiff.get()) &&
           tiff.close();
}

// What a format can hold. Sides and resolutions are the format's own fields; bytes the
// limit of 32-bit file offsets, for the page uncompressed at 8 bits a sample.
struct FormatCapacity {
    const char* format;
    double maxSide;
    double maxBytes;
    double maxPpi;
};

constexpr double kNoLimit = 1e300;
constexpr double kFourGiB = 4294967296.0 - 1048576.0; // a reserve for the header and the tables
constexpr FormatCapacity kCapacities[] = {
    {"TIFF", 4294967295.0, kFourGiB, 4294967295.0},
    {"PNG", 2147483647.0, kNoLimit, 4294967295.0 * 0.0254}, // pixels per metre in 32 bits
    {"JPEG", 65500.0, kNoLimit, 65535.0},                   // the JFIF density is 16 bits
    {"GIF", 65535.0, kNoLimit, kNoLimit},
    {"BMP", 2147483647.0, kFourGiB, 2147483647.0 * 0.0254},
};
// Formats not in the table: the smallest of every limit above.
constexpr FormatCapacity kUnknownFormat{"", 65500.0, kFourGiB, 65535.0};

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
    const WriteTarget target = writeTarget(image, fileName);
    // Only the temporary file is ever written; without one nothing is written at all.
    platform::ReplacementFile replacement(target.file);
    if (!replacement.ready()) throwWriteError(target.file, replacement.error());
    const int descriptor = ::fcntl(replacement.descriptor(), F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<FILE, StreamCloser> stream(descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr);
    if (!stream) {
        const std::string reason = std::strerror(errno);
        if (descriptor >= 0) ::close(descriptor);
        throwWriteError(target.file, reason);
    }
    {
        // The image is written under the temporary name: GraphicsMagick removes the file
        // of the name it writes under when a write fails (a full disk), and that must not
        // be the old file. The format stays the one the asked name picks.
        const StreamRedirect redirect(image, stream.get());
        image.write(target.format + ":" + replacement.temporaryPath().string());
    }
    // Flushing is where a full disk shows up at the latest.
    if (std::fclose(stream.release()) != 0) throwWriteError(target.file, std::strerror(errno));
    if (sameCoder(target.format, "TIFF") && !recordDocumentName(replacement.temporaryPath(), target.file))
        throwWriteError(target.file, "cannot record the document name");
    if (!replacement.commit()) throwWriteError(target.file, replacement.error());
}

std::string pageCapacityRefusal(const std::string& fileName, std::int64_t width, std::int64_t height,
                                double ppi) {
    const Magick::Image probe;
    const std::string format = writeTarget(probe, fileName).format;
    FormatCapacity capacity = kUnknownFormat;
    for (const FormatCapacity& known : kCapacities)
        if (sameCoder(format, known.format)) capacity = known;
    const std::string name = format.empty() ? std::string("the output format") : format;
    if (!(ppi <= capacity.maxPpi)) return "Pixels per inch (PPI) is too large for " + name + " files.";
    if (static_cast<double>(std::max(width, height)) > capacity.maxSide)
        return "The page is too large for " + name + " files: a side has more pixels than the format allows.";
    if (3.0 * static_cast<double>(width) * static_cast<double>(height) > capacity.maxBytes)
        return "The page is too large for " + name + " files: more than 4 GB of pixels.";
    return {};
}
