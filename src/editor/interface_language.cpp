/*
 * Chooses the interface language at start-up and changes it while the program runs. Start loads
 * the catalogue and sets the language before it tells the platform. Switch runs one hook under the
 * old language, sets and saves the new one, rebuilds the menu and then runs the second hook.
 */
#include "editor/interface_language.h"

#include <cstdlib>
#include <cstring>

#include "core/text.h"
#include "editor/main_window.h"
#include "editor/settings.h"

// The compiled catalogue (generated from po/en.po at build time).
extern const unsigned char kEnglishCatalogue[];
extern const unsigned long kEnglishCatalogueSize;

namespace interface_language {

bool LoadBuiltInCatalogue() {
  // A catalogue that is already loaded is kept; a new one without entries counts as a failure.
  if (lang::CatalogueSize() > 0) return true;
  return lang::LoadCatalogue(kEnglishCatalogue, kEnglishCatalogueSize) && lang::CatalogueSize() > 0;
}

void Start(const std::string& stored) {
  LoadBuiltInCatalogue();
  lang::Language language;
  if (!lang::FromCode(stored, language))
    language = lang::FromEnvironment([](const char* name) { return std::getenv(name); });
  lang::Set(language);
  if (platform::Installed()) platform::Get().LanguageChanged(lang::English());
}

platform::Menu LanguageMenu() {
  // Each language by its own name, so that either can be found in the other.
  return platform::Menu{"&Язык (Language)"_cp,
                        {platform::MenuItem{"&Русский"_cp, CMD_LANGUAGE_RUSSIAN},
                         platform::MenuItem{"&English", CMD_LANGUAGE_ENGLISH}}};
}

void Switch(lang::Language language) {
  // Picking the current language changes nothing, and the stored setting stays as it was.
  if (language == lang::Current()) return;
  if (auto& changing = GetMainWindowHooks().languageChanging) changing();
  lang::Set(language);
  Settings& s = GetSettings();
  // Zeroing the field and copying at most its size less one keeps the code terminated, with no
  // remains of an earlier value.
  std::memset(s.language, 0, sizeof s.language);
  std::strncpy(s.language, lang::Code(language), sizeof s.language - 1);
  SaveSettings();
  if (platform::Installed()) platform::Get().LanguageChanged(lang::English());
  UpdateMenu();
  if (auto& changed = GetMainWindowHooks().languageChanged) changed();
}

std::string HelpDocumentPath() { return lang::English() ? ".\\HELP\\valdor-en.html" : ".\\HELP\\valdor.html"; }

}  // namespace interface_language
