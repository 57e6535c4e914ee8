// SPDX-License-Identifier: MIT
#include "io/language.h"

#include "io/dialog_texts.h"
#include "io/string_table.h"
#include "io/ui_service.h"
#include "platform/paths.h"
#include "platform/shared_library.h"

#include <cstring>

namespace lumivex {
namespace {

using LanguageFunction = const char* (*)(int);
using DialogTextFunction = const char* (*)(int, int, int);

// The library is kept inside the same record as its function pointers so that the pointers stay
// valid. Both pointers are null while no language is loaded.
struct LoadedLanguage {
    platform::SharedLibrary library;
    LanguageFunction lookup = nullptr;
    DialogTextFunction dialogLookup = nullptr;
};

// This is one process-wide state, created on first use.
LoadedLanguage& language() {
    static LoadedLanguage loaded;
    return loaded;
}

// The loaded language's words for `row`, else its English.
std::string captionOf(const DialogTextEntry* row) {
    // A null row gives "". A lookup that is missing or returns null falls back to the table's
    // English.
    if (!row) return "";
    if (const auto lookup = language().dialogLookup)
        if (const char* text = lookup(static_cast<int>(row->resource), row->resourceId, row->control))
            return text;
    return row->english;
}

// The numbered string of a unit label in these words, or 0 for the table's caption.
int unitLabelString(const UnitLabel& label, const LabelWording& wording) {
    // Wording in centimetres still counts as per inch for a line-screen label when
    // lineScreenPerInch is set. Returning 0 sends DialogText to the plain caption.
    const bool perInch = !wording.centimetres || (label.lineScreen && wording.lineScreenPerInch);
    if (wording.barrier) return perInch ? label.barrierInch : label.barrierCm;
    return perInch ? 0 : label.flipCm;
}

} // namespace

std::string DialogText(int dialog, int control) {
    return captionOf(findDialogCaption(dialog, control));
}

std::string DialogText(int dialog, int control, const LabelWording& wording) {
    const DialogTextEntry* row = findDialogCaption(dialog, control);
    // A unit label is used only when it yields a non-zero string id.
    if (row)
        if (const UnitLabel* label = findUnitLabel(*row))
            if (const int id = unitLabelString(*label, wording)) return LangString(id);
    return captionOf(row);
}

std::string MenuText(int menu, int item) {
    return captionOf(findDialogTextRow(TextResource::Menu, menu, item));
}

// Text from the loaded language comes first, then the English table. An id found in neither gives
// "".
std::string LangString(int id) {
    if (const auto lookup = language().lookup)
        if (const char* text = lookup(id)) return text;
    const auto* entry = findLangEntry(id);
    return entry ? entry->english : "";
}

// "%%" gives '%'. Each of %s, %d, %g, %c and %f takes the next argument as is, or nothing once the
// arguments run out. Any other '%' is copied literally, as is a '%' in the last position. For
// example, "%d of %s%%" with {"3"} gives "3 of %".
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
    // Unloading first means a failed load leaves no language behind, so the messages below and all
    // later text come out in English.
    unloadLanguageLibrary();
    auto library = platform::SharedLibrary::open(kLanguageLibraryName);
    if (!library) return LanguageLoad::Missing;
    const auto lookup = library.function<LanguageFunction>(kLanguageEntryPoint);
    const char* version = lookup ? lookup(1) : nullptr;
    // The language must answer id 1 with exactly the program's version. Otherwise the library is
    // dropped and message 2 names the expected path.
    if (!version || std::strcmp(version, kProgramVersion) != 0) {
        library = {};
        const std::string path = (platform::programDir() / kLanguageLibraryName).string();
        ui.message(LangFormat(2, {path}), LangString(3), Icon::Error);
        return LanguageLoad::Mismatch;
    }
    // The pointers are taken before the move. The library they came from stays loaded inside the
    // record, and a missing dialog entry leaves dialog captions in English.
    language().lookup = lookup;
    language().dialogLookup = library.function<DialogTextFunction>(kDialogTextEntryPoint);
    language().library = std::move(library);
    return LanguageLoad::Loaded;
}

void unloadLanguageLibrary() {
    // The pointers are cleared before the library is released, so no lookup can run through an
    // unloaded library.
    language().lookup = nullptr;
    language().dialogLookup = nullptr;
    language().library = {};
}

} // namespace lumivex
