/*
 * Holds the current interface language and finds English texts for the Russian ones the program
 * shows. Lookup asks two maps in turn: the catalogue filled by LoadCatalogue, then the composed
 * texts added by Remember. Tr goes there only while the language is English and gives back its
 * argument when nothing is found, whereas Lookup and English ignore the current language.
 * gComposedLock guards the composed texts alone, so the catalogue and the language must not be
 * changed while another thread reads them.
 */
#include "core/language.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "core/text.h"

namespace lang {
namespace {

Language gLanguage = Language::kRussian;
std::map<std::string, std::string, std::less<>> gCatalogue;
// Texts put together from pieces, and the order they came in, the oldest forgotten first.
std::map<std::string, std::string, std::less<>> gComposed;
// Holds each key of gComposed exactly once, which lets the front name the entry to evict.
std::deque<std::string> gComposedOrder;
constexpr size_t kComposedKept = 512;
// The model may make texts off the interface's thread (a map read by a tool's worker).
std::mutex gComposedLock;

// Assembled byte by byte, so `p` needs no alignment and the host's byte order does not matter.
uint32_t Word(const uint8_t* p, bool swapped) {
  return swapped ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                 : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Whether a locale name names the language `code` ("en", "en_US.UTF-8", "en@quot").
bool Names(std::string_view locale, std::string_view code) {
  // A locale shorter than the code yields a shorter substring and fails here, so the index below
  // stays in range. "eng" passes this line but is refused by the next, since 'g' is no separator.
  if (locale.substr(0, code.size()) != code) return false;
  return locale.size() == code.size() || locale[code.size()] == '_' || locale[code.size()] == '.' ||
         locale[code.size()] == '@';
}

}  // namespace

Language Current() { return gLanguage; }
bool English() { return gLanguage == Language::kEnglish; }
void Set(Language language) { gLanguage = language; }

const char* Code(Language language) { return language == Language::kEnglish ? "en" : "ru"; }

bool FromCode(std::string_view code, Language& language) {
  if (code == "en") language = Language::kEnglish;
  else if (code == "ru") language = Language::kRussian;
  else return false;
  return true;
}

bool LoadCatalogue(const uint8_t* data, size_t size) {
  gCatalogue.clear();
  // Seven 32-bit words make up the .mo header. The old entries are already gone, so any failure
  // from here on leaves the catalogue empty.
  if (!data || size < 28) return false;
  const uint32_t magic = Word(data, false);
  bool swapped;
  if (magic == 0x950412deu) swapped = false;
  else if (magic == 0xde120495u) swapped = true;
  else return false;
  const uint32_t count = Word(data + 8, swapped);
  const uint32_t originals = Word(data + 12, swapped);
  const uint32_t translations = Word(data + 16, swapped);
  // Each table holds `count` pairs of (length, offset), and every string its terminating zero.
  auto table = [&](uint32_t at) { return at <= size && (size - at) / 8 >= count; };
  // Dividing the room left avoids overflow in count * 8: with size 100 and a table at 28, 72 bytes
  // remain, enough for 9 pairs.
  if (!table(originals) || !table(translations)) return false;
  auto string = [&](uint32_t tableAt, uint32_t i, std::string_view& out) {
    const uint32_t length = Word(data + tableAt + 8 * size_t(i), swapped);
    const uint32_t offset = Word(data + tableAt + 8 * size_t(i) + 4, swapped);
    // The length must be strictly less than the room left, because the terminating zero is read
    // too: with size 100 and offset 90, the longest string is 9 bytes and its zero is byte 99.
    if (offset > size || length >= size - offset || data[offset + length] != 0) return false;
    out = std::string_view(reinterpret_cast<const char*>(data) + offset, length);
    return true;
  };
  // Filled apart from gCatalogue, so a bad string half-way through leaves no partial catalogue.
  std::map<std::string, std::string, std::less<>> entries;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view key, value;
    if (!string(originals, i, key) || !string(translations, i, value)) return false;
    // The header (the empty key), and entries with plural forms or a context, are not texts the
    // program shows.
    if (key.empty() || key.find('\0') != std::string_view::npos || key.find('\4') != std::string_view::npos)
      continue;
    // An untranslated entry is left out so that Tr falls back to the Russian instead of showing a
    // blank.
    if (value.empty()) continue;
    entries[text::FromUtf8(key)] = text::FromUtf8(value);
  }
  gCatalogue = std::move(entries);
  return true;
}

void ClearCatalogue() { gCatalogue.clear(); }
size_t CatalogueSize() { return gCatalogue.size(); }

const char* Lookup(std::string_view russian) {
  if (auto it = gCatalogue.find(russian); it != gCatalogue.end()) return it->second.c_str();
  std::lock_guard<std::mutex> hold(gComposedLock);
  if (auto it = gComposed.find(russian); it != gComposed.end()) return it->second.c_str();
  return nullptr;
}

std::string English(std::string_view text) {
  const char* english = Lookup(text);
  return english ? std::string(english) : std::string(text);
}

void Remember(const std::string& russian, const std::string& english) {
  if (russian == english || gCatalogue.count(russian)) return;
  std::lock_guard<std::mutex> hold(gComposedLock);
  auto [it, added] = gComposed.insert_or_assign(russian, english);
  // A text remembered again gets its new English but keeps its old place in the queue; pushing it
  // twice would break the one-to-one match with the map.
  if (!added) return;
  gComposedOrder.push_back(russian);
  if (gComposedOrder.size() > kComposedKept) {
    gComposed.erase(gComposedOrder.front());
    gComposedOrder.pop_front();
  }
}

namespace detail {

std::string Printf(size_t bufferSize, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  // The measuring pass uses up `args`, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(again);
  // A bufferSize of 8 keeps at most 7 bytes, leaving room for the zero a real buffer would need.
  if (bufferSize > 0 && out.size() > bufferSize - 1) out.resize(bufferSize - 1);
  return out;
}

}  // namespace detail

const char* Tr(const char* russian) {
  if (gLanguage == Language::kRussian || !russian) return russian;
  const char* english = Lookup(russian);
  return english ? english : russian;
}

std::string Tr(const std::string& russian) {
  if (gLanguage == Language::kRussian) return russian;
  const char* english = Lookup(russian);
  return english ? std::string(english) : russian;
}

Language FromEnvironment(const std::function<const char*(const char*)>& get) {
  if (const char* list = get("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (Names(entry, "en")) return Language::kEnglish;
      if (Names(entry, "ru")) return Language::kRussian;
      // Entries naming neither language are passed over: "de:en_GB:ru" gives English. A list
      // without either falls through to the variables below.
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = get(name);
    // The first non-empty variable settles it, even when it names some other language: LC_ALL=C
    // gives Russian although LANG is en_US.
    if (value && *value) return Names(value, "en") ? Language::kEnglish : Language::kRussian;
  }
  return Language::kRussian;
}

std::string VariantName(std::string_view entry) {
  const size_t dot = entry.rfind('.');
  // Without a dot the whole entry is the stem, and a stem under six letters is kept whole:
  // "map.icn" gives "mapen.icn".
  const std::string_view stem = entry.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : entry.substr(dot);
  return std::string(stem.substr(0, 6)) + "en" + std::string(extension);
}

}  // namespace lang
