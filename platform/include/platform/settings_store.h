// SPDX-License-Identifier: MIT
// SettingsStore: the per-user values a program would keep in the registry of the
// current user, kept in $XDG_CONFIG_HOME/Quillon/<program>/settings.ini.
// Every set is written at once, as a registry write would be.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class SettingsStore {
public:
    /// The store of `program` (for example "Ridgecal").
    explicit SettingsStore(const std::string& program);
    /// A store in an explicit file (tests).
    explicit SettingsStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    int getInt(const std::string& section, const std::string& name, int fallback) const;
    std::string getString(const std::string& section, const std::string& name,
                          const std::string& fallback) const;
    /// False when the value could not be stored.
    bool setInt(const std::string& section, const std::string& name, int value);
    bool setString(const std::string& section, const std::string& name, const std::string& value);

private:
    std::filesystem::path file_;
};

} // namespace platform
