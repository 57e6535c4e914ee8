// SPDX-License-Identifier: MIT
#include "platform/settings_store.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace platform {

// The store only remembers its path, settings.ini inside the directory userConfigDir derives from
// `program`; nothing is read or created until a get or set call.
SettingsStore::SettingsStore(const std::string& program) : file_(userConfigDir(program) / "settings.ini") {}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

// Each read opens and parses the file anew through a fresh IniFile, so a value written since, by
// this store or another, is seen without reloading; `fallback` is passed through to IniFile.
int SettingsStore::getInt(const std::string& section, const std::string& name, int fallback) const {
    return IniFile(file_).getInt(section, name, fallback);
}

std::string SettingsStore::getString(const std::string& section, const std::string& name,
                                     const std::string& fallback) const {
    return IniFile(file_).getString(section, name, fallback);
}

// The whole file is loaded, one value changed and the whole file saved again; the result is
// save()'s, so false means the change did not reach disk.
bool SettingsStore::setInt(const std::string& section, const std::string& name, int value) {
    IniFile ini(file_);
    ini.setInt(section, name, value);
    return ini.save();
}

bool SettingsStore::setString(const std::string& section, const std::string& name, const std::string& value) {
    IniFile ini(file_);
    ini.setString(section, name, value);
    return ini.save();
}

} // namespace platform
