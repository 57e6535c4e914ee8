// SPDX-License-Identifier: MIT
// Numbered strings of Lumivex. The language library "Lumivex_lang.so" beside the
// executable supplies them when it is present and of this version; otherwise the
// program's own English table answers.
#pragma once

#include <initializer_list>
#include <string>

namespace lumivex {

class UiService;

/// Version text every language library must return as string 1.
inline constexpr const char* kProgramVersion = "4.3";
/// File name of the language library, loaded from the program folder.
inline constexpr const char* kLanguageLibraryName = "Lumivex_lang.so";
/// Name of the one function a language library exports: const char* (int id),
/// null for a number it does not hold.
inline constexpr const char* kLanguageEntryPoint = "LumivexLangString";

/// The string of number `id` from the loaded language, or the built-in English;
/// an unknown number gives "".
std::string LangString(int id);

/// LangString(id) with its conversions ("%s", "%d", "%g", "%c") replaced in order by
/// `args` (already formatted by the caller) and "%%" by "%". A translated text can
/// therefore never read arguments that were not passed.
std::string LangFormat(int id, std::initializer_list<std::string> args);

/// The same replacement on any text.
std::string substituteArguments(const std::string& format, std::initializer_list<std::string> args);

/// Outcome of loading the language library at start-up.
enum class LanguageLoad { Loaded, Missing, Mismatch };

/// Loads the language library from the program folder. When its string 1 is not
/// "4.3" it is unloaded and message 2 (title 3) is shown with the library path.
LanguageLoad loadLanguageLibrary(UiService& ui);
/// Returns to the built-in English strings.
void unloadLanguageLibrary();

} // namespace lumivex
