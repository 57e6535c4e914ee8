// SPDX-License-Identifier: MIT
// TiffFile over files and memory buffers, and libtiff's process-wide handlers.
#include "platform/tiff_handles.h"

#include "platform/input_file.h"
#include "thread_messages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace platform {
namespace {

// Options are needed only during the open call; the OpenOptions holder frees them when open or
// openMemory returns.
struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const {
        if (options) TIFFOpenOptionsFree(options);
    }
};
using OpenOptions = std::unique_ptr<TIFFOpenOptions, OptionsDeleter>;

// "module: text"; libtiff passes an empty module for handles without a name, and some
// of its texts start with the file name, which is empty then too.
std::string formatMessage(const char* module, const char* format, va_list args) {
    // Longer messages are cut to 1023 characters. Module "" and text ": bad tag" give "bad tag";
    // module "memory" and text "bad tag" give "memory: bad tag".
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    const char* text = buffer;
    if (std::strncmp(text, ": ", 2) == 0) text += 2;
    return module && *module ? std::string(module) + ": " + text : std::string(text);
}

// Per-handle handler: `userData` is the errors string of one TiffFile, messages are joined by
// newlines, and a message is appended only while the collected text is under 4096 characters.
int collectError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
    auto* errors = static_cast<std::string*>(userData);
    if (!errors->empty()) *errors += '\n';
    if (errors->size() < 4096) *errors += formatMessage(module, format, args);
    return 1; // handled: the process-wide handler stays quiet
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Process-wide handler, installed once routing is switched on; each message goes to the calling
// thread's store.
void routeToThreadMessages(const char* module, const char* format, va_list args) {
    detail::appendThreadMessage(formatMessage(module, format, args));
}

// The options hold `errors` by address, so the string must outlive the open; it sits behind
// messages_, whose address does not change when a TiffFile is moved.
OpenOptions optionsCollectingInto(std::string& errors) {
    OpenOptions options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), collectError, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    return options;
}

const std::vector<std::uint8_t> kNoBytes;
// Atomic because it is set once and read by every open, on any thread.
std::atomic<bool> routingErrors{false}; // see routeTiffErrorsToThreadMessages
const std::string kNoErrors;

} // namespace

// libtiff's client procedures over a TiffFile::Memory.
struct TiffFile::MemoryProcedures {
    static Memory& of(thandle_t handle) { return *static_cast<Memory*>(handle); }
    // Copies at most what is left after position; at or past the end it returns 0. With 10 bytes,
    // position 8 and size 5: 2 bytes copied, position becomes 10.
    static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size) {
        Memory& file = of(handle);
        const toff_t available = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
        const auto count = static_cast<tmsize_t>(std::min<toff_t>(available, static_cast<toff_t>(size)));
        std::copy_n(file.bytes.data() + file.position, count, static_cast<std::uint8_t*>(buffer));
        file.position += static_cast<toff_t>(count);
        return count;
    }
    // Grows the buffer to cover position plus size; a gap left by seeking past the end is
    // zero-filled by resize. With 4 bytes, position 6 and size 3: 9 bytes, bytes 4 and 5 zero.
    static tmsize_t write(thandle_t handle, void* buffer, tmsize_t size) {
        Memory& file = of(handle);
        const toff_t end = file.position + static_cast<toff_t>(size);
        if (end > file.bytes.size()) file.bytes.resize(end);
        std::copy_n(static_cast<const std::uint8_t*>(buffer), size, file.bytes.data() + file.position);
        file.position = end;
        return size;
    }
    // SEEK_SET keeps the offset as given; a position past the end is allowed and handled by read
    // and write.
    static toff_t seek(thandle_t handle, toff_t offset, int origin) {
        Memory& file = of(handle);
        if (origin == SEEK_CUR)
            offset += file.position;
        else if (origin == SEEK_END)
            offset += file.bytes.size();
        file.position = offset;
        return offset;
    }
    // Nothing to release here: the Memory belongs to memory_ and goes with the TiffFile.
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t handle) { return of(handle).bytes.size(); }
    static int map(thandle_t, void**, toff_t*) { return 0; } // not mapped: libtiff reads instead
    static void unmap(thandle_t, void*, toff_t) {}
};

TiffFile& TiffFile::operator=(TiffFile&& other) noexcept {
    if (this != &other) {
        tiff_.reset(); // reports into messages_ and writes into memory_ while it closes
        messages_ = std::move(other.messages_);
        memory_ = std::move(other.memory_);
        tiff_ = std::move(other.tiff_);
    }
    return *this;
}

TiffFile TiffFile::open(const std::filesystem::path& path, const char* mode) {
    silenceTiffGlobalHandlers();
    TiffFile file;
    // A file to read must be a regular one: opening a FIFO would wait for a writer.
    if (mode[0] == 'r' && !isRegularFile(path)) {
        file.messages_->errors = path.string() + ": not a regular file";
        return file;
    }
    const OpenOptions options = optionsCollectingInto(file.messages_->errors);
    file.tiff_.reset(TIFFOpenExt(path.c_str(), mode, options.get()));
    // libtiff may fail without calling the error handler; a generic message keeps error()
    // non-empty for every failed open.
    if (!file.tiff_ && file.messages_->errors.empty())
        file.messages_->errors = "cannot open " + path.string();
    return file;
}

TiffFile TiffFile::openMemory(std::vector<std::uint8_t> bytes, const char* mode) {
    silenceTiffGlobalHandlers();
    TiffFile file;
    // Held on the heap so the address given to libtiff as the client handle stays fixed when the
    // TiffFile is moved.
    file.memory_ = std::make_unique<Memory>(Memory{std::move(bytes), 0});
    const OpenOptions options = optionsCollectingInto(file.messages_->errors);
    using Procedures = MemoryProcedures;
    // "memory" is the name libtiff reports under, so it becomes the module prefix of these
    // messages.
    file.tiff_.reset(TIFFClientOpenExt("memory", mode, file.memory_.get(), Procedures::read,
                                       Procedures::write, Procedures::seek, Procedures::close,
                                       Procedures::size, Procedures::map, Procedures::unmap, options.get()));
    if (!file.tiff_ && file.messages_->errors.empty())
        file.messages_->errors = "cannot open a TIFF in memory";
    return file;
}

const std::string& TiffFile::error() const {
    return messages_ ? messages_->errors : kNoErrors; // a moved-from handle has none
}

const std::vector<std::uint8_t>& TiffFile::memoryBytes() const {
    return memory_ ? memory_->bytes : kNoBytes;
}

// Handles opened for writing are flushed before closing. A handle that is not open has nothing to
// close, so messages_ is used only when tiff_ was set. The result is false if the flush failed or
// any error was collected during the handle's life, including while closing.
bool TiffFile::close() {
    if (!tiff_) return false;
    const bool writing = TIFFGetMode(tiff_.get()) != O_RDONLY;
    bool ok = !writing || TIFFFlush(tiff_.get()) == 1;
    tiff_.reset();
    return ok && messages_->errors.empty();
}

void silenceTiffGlobalHandlers() {
    // Once routed, errors stay routed: silencing them again in between would drop
    // those another thread's load reports meanwhile.
    TIFFSetErrorHandler(routingErrors ? routeToThreadMessages : nullptr);
    // Warnings are always dropped process-wide; per-handle ones are discarded by ignoreWarning.
    TIFFSetWarningHandler(nullptr);
}

// The switch is one-way: nothing sets routingErrors back to false.
void routeTiffErrorsToThreadMessages() {
    routingErrors = true;
    silenceTiffGlobalHandlers();
}

} // namespace platform
