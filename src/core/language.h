// The interface language. The program's texts are Russian in code page 1251 and stay the ones it
// holds; English comes beside them from a catalogue (a gettext .mo compiled from po/en.po at build
// time) whose keys are those Russian texts. Texts are translated where they are shown:
//
//     font->DrawTextWrapped(lang::Tr(label), ...);
//
// In Russian, and for any text the catalogue lacks, Tr gives back the very text it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace lang {

enum class Language { kRussian, kEnglish };

Language Current();
bool English();
void Set(Language language);

// "ru" or "en"; and back (nothing for any other text).
const char* Code(Language language);
bool FromCode(std::string_view code, Language& language);

// Takes the catalogue from the bytes of a .mo file (either byte order). Returns false, keeping no
// entries, when they are not a sound .mo file. Keys and translations are UTF-8 in the file and
// held in code page 1251.
bool LoadCatalogue(const uint8_t* data, size_t size);
void ClearCatalogue();
size_t CatalogueSize();

// The English of a Russian text while the language is English and the catalogue has it; else the
// text itself. The pointer stays valid until the catalogue is loaded again.
const char* Tr(const char* russian);
std::string Tr(const std::string& russian);
// The English of a text whatever the current language (null when the catalogue lacks it).
const char* Lookup(std::string_view russian);
// Its English, or the text itself where the catalogue has none (a name, a number, a path).
std::string English(std::string_view text);
// Remembers the English of a text the program put together from pieces (the latest few hundred),
// so that Tr finds it like a catalogue entry whenever it is shown, in either language.
void Remember(const std::string& russian, const std::string& english);

// A program text among the arguments of Format, given in English there; any other text argument
// (a name, a path) is data and stays as it is.
struct ProgramText {
  const char* text;
};
inline ProgramText Text(const char* text) { return {text ? text : ""}; }
inline ProgramText Text(const std::string& text) { return {text.c_str()}; }

// A text made with a printf format, as the program makes it (in Russian, at most bufferSize - 1
// bytes as a buffer of that size would hold; 0 for no limit), with its English remembered: the
// format and every lang::Text argument in English (lang::English), names and numbers as they are.
// Returns the Russian, which Tr shows in English while the language is English:
//
//     status.Note(lang::Format(0, "%s%s", lang::Text("Сохранено: "_cp), path).c_str());
template <class... A>
std::string Format(size_t bufferSize, const char* format, const A&... args);

// The language of a first start from the locale variables, as gettext reads them: LANGUAGE (a
// colon-separated list; its first entry that names English or Russian decides), then the first set
// of LC_ALL, LC_MESSAGES and LANG. English when that names it ("en", "en_GB.UTF-8", ...), else
// Russian. `get` reads one variable (null when unset).
Language FromEnvironment(const std::function<const char*(const char*)>& get);

// The name of an archive entry's English variant: the first six letters of its name, "en", and its
// extension ("buttons.icn" -> "buttonen.icn"); the entry holds those pictures of the set that show
// text, drawn with the English texts.
std::string VariantName(std::string_view entry);

namespace detail {
std::string Printf(size_t bufferSize, const char* format, ...);
template <class T>
auto Plain(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v.c_str();
  else if constexpr (std::is_same_v<T, ProgramText>) return v.text;
  else if constexpr (std::is_arithmetic_v<T>) return v;
  else return static_cast<const char*>(v);
}
template <class T>
auto InEnglish(const T& v) {
  if constexpr (std::is_same_v<T, ProgramText>) return English(v.text);
  else if constexpr (std::is_arithmetic_v<T>) return v;
  else return std::string(Plain(v));
}
}  // namespace detail

template <class... A>
std::string Format(size_t bufferSize, const char* format, const A&... args) {
  std::string russian = detail::Printf(bufferSize, format, detail::Plain(args)...);
  const auto english = std::make_tuple(detail::InEnglish(args)...);
  Remember(russian, std::apply([&](const auto&... e) {
             return detail::Printf(bufferSize, English(format).c_str(), detail::Plain(e)...);
           }, english));
  return russian;
}

}  // namespace lang
