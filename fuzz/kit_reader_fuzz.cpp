// SPDX-License-Identifier: MIT
// One kit library's entry points, built into the target with the library's own
// format (KIT_FORMAT_EXTENSION names it): any bytes as a picture file, its information
// block and its packed DIB, each checked against its own header.
#include "fuzz_support.h"
#include "io/picture_format.h"
#include "kit_reader.h"
#include "platform/freeimage_handles.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::installFreeImageMessageHandler(), true);
    (void)quiet;
    const auto path = fuzz::inputFile(data, size, std::string("picture.") + KIT_FORMAT_EXTENSION);
    for (void* (*entry)(const char*) : {GetFileInformation, ReadGraphicFile}) {
        void* block = entry(path.c_str());
        if (!block) continue;
        lumivex::BitmapInfoHeader header;
        if (::malloc_usable_size(block) < sizeof header) __builtin_trap();
        std::memcpy(&header, block, sizeof header);
        // A DIB holds every byte its header promises.
        if (entry == ReadGraphicFile) {
            const std::int64_t bytes = lumivex::packedDibSize(header);
            if (bytes < 0 || static_cast<std::uint64_t>(bytes) > ::malloc_usable_size(block))
                __builtin_trap();
        }
        std::free(block);
    }
    platform::takeFreeImageMessages();
    return 0;
}
