// The language the user's locale asks the program's texts in: German, the language they are
// written in, or English. One rule for the window program, the render program and every caption.
#pragma once

#include <cstdlib>
#include <string_view>

namespace common {

enum class Language { German, English };

namespace language_detail {

inline bool Set(const char* value) {
  return value != nullptr && *value != '\0';
}

// A locale or language name of the given language: `prefix` followed by its end, a territory,
// a codeset or a modifier.
inline bool NameOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  return name.size() == prefix.size() || name[prefix.size()] == '_' ||
         name[prefix.size()] == '.' || name[prefix.size()] == '@';
}

inline bool CLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("POSIX.");
}

}  // namespace language_detail

// The language the locale's environment variables ask for, read as the C library reads them for
// its messages: the messages locale is the first set and non-empty of LC_ALL, LC_MESSAGES and
// LANG; under none of them, or "C" or "POSIX" (with any ".codeset"), German. Otherwise a set
// LANGUAGE, a colon-separated list of preferences, decides: English when its first entry naming
// English or German names English, German else (a language with no translation shows the texts
// as written); without LANGUAGE the messages locale decides. English is a name beginning "en"
// followed by nothing, "_", "." or "@". Null pointers stand for unset variables.
inline Language LanguageOf(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang) {
  using namespace language_detail;
  const char* messages = Set(lcAll)        ? lcAll
                         : Set(lcMessages) ? lcMessages
                         : Set(lang)       ? lang
                                           : nullptr;
  if (messages == nullptr || CLocale(messages)) return Language::German;
  if (Set(language)) {
    std::string_view list = language;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (NameOf(entry, "en")) return Language::English;
      if (NameOf(entry, "de")) return Language::German;
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
    // Only languages without a translation: the texts as written.
    return Language::German;
  }
  return NameOf(messages, "en") ? Language::English : Language::German;
}

// The same for this process's environment.
inline Language LanguageFromEnvironment() {
  return LanguageOf(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                    std::getenv("LANG"));
}

}  // namespace common
