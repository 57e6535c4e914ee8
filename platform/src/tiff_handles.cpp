// SPDX-License-Identifier: MIT
#include "platform/tiff_handles.h"

#include <cstdio>
#include <fcntl.h>

namespace platform {
namespace {

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const {
        if (options) TIFFOpenOptionsFree(options);
    }
};

int collectError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    auto* errors = static_cast<std::string*>(userData);
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (!errors->empty()) *errors += '\n';
    if (errors->size() < 4096) *errors += (module ? std::string(module) + ": " : std::string()) + buffer;
    return 1; // handled: the process-wide handler stays quiet
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

} // namespace

TiffFile TiffFile::open(const std::filesystem::path& path, const char* mode) {
    silenceTiffGlobalHandlers();
    TiffFile file;
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), collectError, &file.messages_->errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    file.tiff_.reset(TIFFOpenExt(path.c_str(), mode, options.get()));
    if (!file.tiff_ && file.messages_->errors.empty())
        file.messages_->errors = "cannot open " + path.string();
    return file;
}

bool TiffFile::close() {
    if (!tiff_) return false;
    const bool writing = TIFFGetMode(tiff_.get()) != O_RDONLY;
    bool ok = !writing || TIFFFlush(tiff_.get()) == 1;
    tiff_.reset();
    return ok && messages_->errors.empty();
}

void silenceTiffGlobalHandlers() {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
}

} // namespace platform
