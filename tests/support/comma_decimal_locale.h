// SPDX-License-Identifier: MIT
// CommaDecimalLocale: the tests' stand-in for a desktop user whose locale writes a
// decimal comma (German), shared by the suites of every program.
#pragma once

#include <clocale>
#include <string>

namespace suite_testing {

/// Switches the numbers of printf and scanf to a locale with a decimal comma while it
/// lives, as a desktop program running for a German user has them. active() is false
/// where no such locale is installed (the build makes de_DE.UTF-8 for the tests).
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                break;
            }
    }
    ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace suite_testing
