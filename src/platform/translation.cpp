#include "platform/translation.h"

#include <QString>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

namespace {

constexpr const char* TranslationFile = "libration_en.qm";

std::unique_ptr<QTranslator> Loaded;

bool Set(const char* value) {
  return value != nullptr && *value != '\0';
}

// A locale or language name of the given language: `prefix` followed by its end, a territory,
// a codeset or a modifier.
bool NameOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  return name.size() == prefix.size() || name[prefix.size()] == '_' || name[prefix.size()] == '.' ||
         name[prefix.size()] == '@';
}

bool CLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("POSIX.");
}

}  // namespace

Language LanguageOf(const char* language, const char* lcAll, const char* lcMessages,
                    const char* lang) {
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

Language LanguageFromEnvironment() {
  return LanguageOf(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                    std::getenv("LANG"));
}

bool LoadTranslation(const std::string& directory) {
  UnloadTranslation();
  if (LanguageFromEnvironment() != Language::English) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QString::fromStdString(directory + TranslationFile))) return false;
  Loaded = std::move(translator);
  return true;
}

bool EnglishLoaded() {
  return Loaded != nullptr;
}

void UnloadTranslation() {
  Loaded.reset();
}

std::string Tr(const char* context, const char* german) {
  if (Loaded == nullptr) return german;
  const QString text = Loaded->translate(context, german);
  return text.isEmpty() ? std::string(german) : text.toStdString();
}

}  // namespace platform
