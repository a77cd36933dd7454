/*
 * Looks German texts up in at most one loaded translator. Loaded is the only state: while it is
 * null, Tr returns the German text unchanged.
 */
#include "platform/translation.h"

#include <QString>
#include <QTranslator>
#include <memory>

namespace platform {

namespace {

constexpr const char* TranslationFile = "libration_en.qm";

std::unique_ptr<QTranslator> Loaded;

}  // namespace

bool LoadTranslation(const std::string& directory) {
  // Dropped first, so that a failed load or a change to German leaves no old translation in use.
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
  // An empty result means the translator has no entry for this text.
  return text.isEmpty() ? std::string(german) : text.toStdString();
}

}  // namespace platform
