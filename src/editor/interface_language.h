// The interface language of the editor: English beside the Russian it holds. At start-up it is the
// language the user chose last (the settings' "Rededit Language"), or, before any choice, the one
// the locale variables name (lang::FromEnvironment); the language menu switches it at once.
#pragma once

#include <string>

#include "core/language.h"
#include "platform/platform.h"

namespace interface_language {

// Takes the English catalogue built into the program (po/en.po, compiled by msgfmt); true when it
// holds entries.
bool LoadBuiltInCatalogue();
// The catalogue and the language of this start, before the first text is shown: `stored` is the
// settings' value ("ru", "en" or empty); an empty or unknown one leaves it to the environment.
void Start(const std::string& stored);
// The language menu, after the menus of the window.
platform::Menu LanguageMenu();
// Switches the language, remembers it in the settings, and shows the screen, the menu and the
// window title again in it.
void Switch(lang::Language language);
// The guide in the current language, as the program writes paths.
std::string HelpDocumentPath();

}  // namespace interface_language
