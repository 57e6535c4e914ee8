// SPDX-License-Identifier: MIT
// IniFile: private-profile reading of any bytes, every value read back as text, int
// and real, and a key written and read again.
#include "fuzz_support.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::IniFile file(fuzz::inputFile(data, size, "settings.ini"));
    for (const std::string& section :
         {std::string("Project file"), std::string("Views names"), std::string("x")})
        for (const std::string& key : file.keys(section)) {
            (void)file.getString(section, key);
            (void)file.getInt(section, key, 0);
            (void)file.getDouble(section, key, 0);
        }
    file.setInt("Project file", "Width", 7);
    if (file.getInt("Project file", "Width", 0) != 7) __builtin_trap();
    return 0;
}
