// SPDX-License-Identifier: MIT
// FreeImage's messages per thread, and FreeImage's I/O over an open file.
#include "platform/freeimage_handles.h"

#include "platform/parallel_for.h"
#include "platform/replacement_file.h"
#include "thread_messages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {
namespace {

// The pixel memory of the uncleared bitmaps still alive; FreeImage refers to it but
// does not own it.
std::mutex unclearedLock;
std::unordered_map<const FIBITMAP*, void*> unclearedPixels;

thread_local std::string threadMessages;

void collectMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (message) detail::appendThreadMessage(message);
}

std::string systemError(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

} // namespace

namespace detail {

void appendThreadMessage(const std::string& message) {
    if (threadMessages.size() >= 4096) return;
    if (!threadMessages.empty()) threadMessages += '\n';
    threadMessages += message;
}

} // namespace detail

void installFreeImageMessageHandler() {
    FreeImage_SetOutputMessage(collectMessage);
}

std::string takeFreeImageMessages() {
    std::string messages;
    messages.swap(threadMessages);
    return messages;
}

FreeImageFileIo::FreeImageFileIo(int descriptor) {
    const int own = descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0) {
        error_ = systemError("cannot open the file");
        return;
    }
    // FreeImage's TIFF writer reads back what it wrote, so the stream reads too;
    // fdopen never truncates.
    stream_.reset(::fdopen(own, "w+b"));
    if (!stream_) {
        error_ = systemError("cannot open the file");
        ::close(own);
    }
}

bool FreeImageFileIo::close() {
    if (!stream_) return false;
    const bool failed = std::ferror(stream_.get()) != 0;
    const bool closed = std::fclose(stream_.release()) == 0;
    if ((failed || !closed) && error_.empty()) error_ = systemError("write failed");
    return !failed && closed;
}

unsigned FreeImageFileIo::read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(
        std::fread(buffer, size, count, static_cast<FreeImageFileIo*>(handle)->stream_.get()));
}

unsigned FreeImageFileIo::write(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto& file = *static_cast<FreeImageFileIo*>(handle);
    if (file.beforeWrite && !file.beforeWrite()) return 0;
    const std::size_t written = std::fwrite(buffer, size, count, file.stream_.get());
    if (written < count && file.error_.empty()) file.error_ = systemError("write failed");
    return static_cast<unsigned>(written);
}

int FreeImageFileIo::seek(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<FreeImageFileIo*>(handle)->stream_.get(), offset, origin);
}

long FreeImageFileIo::tell(fi_handle handle) {
    return std::ftell(static_cast<FreeImageFileIo*>(handle)->stream_.get());
}

void unloadBitmap(FIBITMAP* bitmap) {
    if (!bitmap) return;
    void* pixels = nullptr;
    {
        const std::lock_guard<std::mutex> lock(unclearedLock);
        if (const auto found = unclearedPixels.find(bitmap); found != unclearedPixels.end()) {
            pixels = found->second;
            unclearedPixels.erase(found);
        }
    }
    FreeImage_Unload(bitmap);
    std::free(pixels);
}

namespace {

// Large pictures are faulted in by the workers that fill them. In 2 MB pages that is
// one fault where 4 KB pages take 512, and two workers faulting at once wait less on
// each other in the kernel. Only advice: the kernel may decline, and pages stay small.
void adviseHugePages(void* start, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)start, (void)bytes;
#endif
}

} // namespace

FreeImageBitmap allocateUnclearedBitmap(int width, int height, int bpp) {
    if (width <= 0 || height <= 0 || bpp <= 0) return nullptr;
    const long long pitch = (static_cast<long long>(width) * bpp + 31) / 32 * 4;
    if (pitch > INT_MAX) return nullptr;
    // malloc hands out blocks this large straight from fresh mappings, untouched; its
    // 16-byte alignment is what FreeImage gives its own pixels.
    const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
    void* pixels = std::malloc(bytes);
    if (!pixels) return nullptr;
    adviseHugePages(pixels, bytes);
    FreeImageBitmap bitmap(FreeImage_ConvertFromRawBitsEx(FALSE, static_cast<BYTE*>(pixels), FIT_BITMAP,
                                                          width, height, static_cast<int>(pitch),
                                                          static_cast<unsigned>(bpp), 0, 0, 0, FALSE));
    if (!bitmap) {
        std::free(pixels);
        return nullptr;
    }
    try {
        const std::lock_guard<std::mutex> lock(unclearedLock);
        unclearedPixels.emplace(bitmap.get(), pixels);
    } catch (...) {
        bitmap.reset();
        std::free(pixels);
        throw;
    }
    return bitmap;
}

FreeImageBitmap allocateClearedBitmap(int width, int height, int bpp) {
    FreeImageBitmap bitmap = allocateUnclearedBitmap(width, height, bpp);
    if (!bitmap) return bitmap;
    ClearRowsInParallel(FreeImage_GetBits(bitmap.get()), height, FreeImage_GetPitch(bitmap.get()));
    return bitmap;
}

bool saveToReplacementFile(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags, ReplacementFile& file,
                           std::string* why, std::function<bool()> beforeWrite) {
    FreeImageFileIo io(file.descriptor());
    if (!io) {
        if (why) *why = io.error();
        return false;
    }
    io.beforeWrite = std::move(beforeWrite);
    takeFreeImageMessages(); // left over from earlier work on this thread
    const bool saved = FreeImage_SaveToHandle(format, bitmap, io.io(), io.handle(), flags) != FALSE;
    const std::string messages = takeFreeImageMessages();
    const bool closed = io.close();
    if (saved && closed) return true;
    if (why)
        *why = io.error().empty() ? messages : messages.empty() ? io.error() : io.error() + '\n' + messages;
    return false;
}

} // namespace platform
