// SPDX-License-Identifier: MIT
// Numbered strings and dialog texts of Lumivex. The language library "Lumivex_lang.so"
// beside the executable supplies them when it is present and of this version; a text it
// does not hold, or every text without it, comes from the program's own English tables.
#pragma once

#include <initializer_list>
#include <string>

namespace lumivex {

class UiService;

/// Version text every language library must return as string 1.
inline constexpr const char* kProgramVersion = "4.3";
/// File name of the language library, loaded from the program folder.
inline constexpr const char* kLanguageLibraryName = "Lumivex_lang.so";
/// Name of the function of a language library that answers numbered strings:
/// const char* (int id), null for a number it does not hold.
inline constexpr const char* kLanguageEntryPoint = "LumivexLangString";
/// Name of the function of a language library that answers dialog and menu texts:
/// const char* (int resource, int resourceId, int control) with resource 0 for a dialog
/// and 1 for a menu, null for a text it does not hold. A library without it shows
/// English captions.
inline constexpr const char* kDialogTextEntryPoint = "LumivexDialogText";

/// Number of the string that names the language of the texts ("en", "de"): Qt's own
/// dialogs and the help page follow it.
inline constexpr int kLanguageCodeString = 990;

/// The string of number `id` from the loaded language, or the built-in English;
/// an unknown number gives "".
std::string LangString(int id);

/// LangString(id) with its conversions ("%s", "%d", "%g", "%c") replaced in order by
/// `args` (already formatted by the caller) and "%%" by "%". A translated text can
/// therefore never read arguments that were not passed.
std::string LangFormat(int id, std::initializer_list<std::string> args);

/// Caption of `control` in dialog `dialog` (0: the dialog's title; an edit, list or
/// slider: its label) from the loaded language, else English. A dialog that shares the
/// captions of another (dialog_texts.h) falls back to them, every dialog to the common
/// OK and Cancel. An unknown caption gives "".
std::string DialogText(int dialog, int control);

/// What decides the words of a label that names a unit.
struct LabelWording {
    bool centimetres = false;       ///< lengths in cm, values per cm
    bool lineScreenPerInch = false; ///< line screens shown per inch (bpi) even in cm
    bool barrier = false;           ///< barrier mode: line screens read as barriers
};

/// DialogText(dialog, control) as the unit and the mode word it: in cm or in barrier
/// mode a label of kUnitLabels shows its numbered string instead.
std::string DialogText(int dialog, int control, const LabelWording& wording);

/// Text of item `item` of menu `menu` (a command number, or kMenuProject and the
/// other pop-up ids of dialog_texts.h), from the loaded language, else English.
std::string MenuText(int menu, int item);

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
