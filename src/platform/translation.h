// The language of the texts on screen. No Qt in this header.
//
// The program's texts are written in German, and German is what it shows unless the user's
// locale asks for English; then the English translation (libration_en.qm, compiled from
// translations/libration_en.ts) gives each text. Every text shown is written at its site as
// platform::Tr("context", "German text") (or, kept in a constant, TrNoop), so that the translation
// tools find them all: lupdate -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrNoop.
#pragma once

#include <string>

namespace platform {

enum class Language { German, English };

// The language the locale's environment variables ask for, read as the C library reads them for
// its messages: the messages locale is the first set and non-empty of LC_ALL, LC_MESSAGES and
// LANG; under none of them, or "C" or "POSIX" (with any ".codeset"), German. Otherwise a set
// LANGUAGE, a colon-separated list of preferences, decides: English when its first entry naming
// English or German names English, German else (a language with no translation shows the texts
// as written); without LANGUAGE the messages locale decides. English is a name beginning "en"
// followed by nothing, "_", "." or "@". Null pointers stand for unset variables.
Language LanguageOf(const char* language, const char* lcAll, const char* lcMessages,
                    const char* lang);
// The same for this process's environment.
Language LanguageFromEnvironment();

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
