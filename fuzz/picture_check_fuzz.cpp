// SPDX-License-Identifier: MIT
// The format detection and the header readers behind every decode: any bytes read as
// each format's header, then the refusal made from it.
#include "fuzz_support.h"
#include "platform/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzz::inputFile(data, size, "picture");
    (void)platform::pictureFormatOf(path);
    for (const FREE_IMAGE_FORMAT format :
         {FIF_BMP, FIF_PCX, FIF_TARGA, FIF_GIF, FIF_PNG, FIF_JPEG, FIF_TIFF}) {
        (void)platform::readDeclaredPicture(path, format);
        (void)platform::pictureDecodeRefusal(path, format);
    }
    return 0;
}
