// SPDX-License-Identifier: MIT
#include "io/language.h"

#include "io/string_table.h"
#include "io/ui_service.h"
#include "platform/paths.h"
#include "platform/shared_library.h"

#include <cstring>

namespace lumivex {
namespace {

using LanguageFunction = const char* (*)(int);

struct LoadedLanguage {
    platform::SharedLibrary library;
    LanguageFunction lookup = nullptr;
};

LoadedLanguage& language() {
    static LoadedLanguage loaded;
    return loaded;
}

} // namespace

std::string LangString(int id) {
    if (const auto lookup = language().lookup)
        if (const char* text = lookup(id)) return text;
    const auto* entry = findLangEntry(id);
    return entry ? entry->english : "";
}

std::string substituteArguments(const std::string& format, std::initializer_list<std::string> args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            result += format[i];
            continue;
        }
        const char conversion = format[i + 1];
        if (conversion == '%') {
            result += '%';
            ++i;
        } else if (std::strchr("sdgcf", conversion)) {
            if (next != args.end()) result += *next++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

std::string LangFormat(int id, std::initializer_list<std::string> args) {
    return substituteArguments(LangString(id), args);
}

LanguageLoad loadLanguageLibrary(UiService& ui) {
    unloadLanguageLibrary();
    auto library = platform::SharedLibrary::open(kLanguageLibraryName);
    if (!library) return LanguageLoad::Missing;
    const auto lookup = library.function<LanguageFunction>(kLanguageEntryPoint);
    const char* version = lookup ? lookup(1) : nullptr;
    if (!version || std::strcmp(version, kProgramVersion) != 0) {
        library = {};
        const std::string path = (platform::programDir() / kLanguageLibraryName).string();
        ui.message(LangFormat(2, {path}), LangString(3), Icon::Error);
        return LanguageLoad::Mismatch;
    }
    language().lookup = lookup;
    language().library = std::move(library);
    return LanguageLoad::Loaded;
}

void unloadLanguageLibrary() {
    language().lookup = nullptr;
    language().library = {};
}

} // namespace lumivex
