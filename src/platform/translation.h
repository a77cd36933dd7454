// The language of the texts on screen. No Qt in this header.
//
// The program's texts are written in German, and German is what it shows unless the user's
// locale asks for English; then the English translation (libration_en.qm, compiled from
// translations/libration_en.ts) gives each text. Every text shown is written at its site as
// platform::Tr("context", "German text") (or, kept in a constant, TrNoop), so that the translation
// tools find them all: lupdate -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrNoop.
#pragma once

#include <string>

#include "common/language.h"

namespace platform {

// The rule that picks the language (src/common/language.h).
using common::Language;
using common::LanguageFromEnvironment;
using common::LanguageOf;

// Loads the English translation from `directory` (with its trailing "/") when the environment
// asks for English; false when it was asked for and could not be loaded (German then stays).
bool LoadTranslation(const std::string& directory);
// The English translation is in use.
bool EnglishLoaded();
// Forgets the translation: German again.
void UnloadTranslation();

// The text to show for the German text `german` in `context`, as UTF-8: its translation when
// one is loaded and has it, else `german` itself.
std::string Tr(const char* context, const char* german);

// Marks a German text kept in a constant for the translation tools, to be shown through Tr with
// the same context; returns `german`.
constexpr const char* TrNoop(const char* /*context*/, const char* german) {
  return german;
}

}  // namespace platform
