// The values of the settings key and their text form; the store itself is settings_store.cpp (a text
// file) or settings_store_win.cpp (the registry).
#include "editor/settings.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/audio/audio.h"
#include "core/random.h"

namespace {

constexpr const char* kKeyPath = kSettingsKeyPath;
// Far more than the key ever holds; a bigger file is not ours and is treated as damaged.
constexpr size_t kMaxFileSize = 1 << 20;
constexpr size_t kTextCapacity = kSettingsTextCapacity;

using NumberValue = SettingsNumber;

// Wraps a member in a captureless lambda, which converts to the plain function pointer in
// SettingsNumber. The member may be a nested path such as game.left, so one table serves both
// display records. The level flag makes ReadNumber check the range.
#define SETTING(valueName, member, level) \
  NumberValue { valueName, [](Settings& s) -> int32_t& { return s.member; }, level }

// In the order the values are written.
const NumberValue kNumbers[] = {
    SETTING("VRN1 MusicVolume", musicVolume, true),
    SETTING("VRN1 FXVolume", fxVolume, true),
    SETTING("VRN1 WalkSpeed", walkSpeed, false),
    SETTING("VRN1 ShowRoute", showRoute, false),
    SETTING("VRN1 BlackoutComputer", blackoutComputer, false),
    SETTING("VRN1 SoundQuality", soundQuality, false),
    SETTING("VRN1 DirectConnectComPort", directConnectComPort, false),
    SETTING("VRN1 DirectConnectBaudRate", directConnectBaudRate, false),
    SETTING("VRN1 ModemComPort", modemComPort, false),
    SETTING("VRN1 ModemBaudRate", modemBaudRate, false),
    SETTING("VRN1 UseAutosave", useAutosave, false),
    SETTING("VRN1 FirstMapOffset", firstMapOffset, false),
    SETTING("VRN1 CurrentMapOffset", currentMapOffset, false),
    SETTING("VRN1 GameShowMenu", game.showMenu, false),
    SETTING("VRN1 GameWindowXLeft", game.left, false),
    SETTING("VRN1 GameWindowYTop", game.top, false),
    SETTING("VRN1 GameWindowWidth", game.clientWidth, false),
    SETTING("VRN1 GameWindowHeight", game.clientHeight, false),
    SETTING("VRN1 GameFullScreen", game.fullScreen, false),
    SETTING("VRN1 EditorShowMenu", editor.showMenu, false),
    SETTING("VRN1 EditorWindowXLeft", editor.left, false),
    SETTING("VRN1 EditorWindowYTop", editor.top, false),
    SETTING("VRN1 EditorWindowWidth", editor.clientWidth, false),
    SETTING("VRN1 EditorWindowHeight", editor.clientHeight, false),
    SETTING("VRN1 EditorFullScreen", editor.fullScreen, false),
};
#undef SETTING

constexpr const char* kMusicVolume = kMusicVolumeValue;
constexpr const char* kModemInitString = kModemInitStringValue;
constexpr const char* kCdDrive = kCdDriveValue;
constexpr const char* kLanguage = kLanguageValue;
constexpr const char* kPlayableRandomMaps = "VRN1 EditorPlayableRandomMaps";

// Value names are matched without regard to case, as the key's names always were.
bool SameName(std::string_view a, std::string_view b) {
  // Only A to Z are folded, by adding 32, without the locale; a byte above 127 must match exactly.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Decides which old lines WriteSettingsText drops. The language and the random map switch count
// even when they are not written, so clearing one removes its old line instead of carrying it
// over. "VRN1 CDDrive" is not matched here, which is how it survives a rewrite.
bool WrittenByEditor(std::string_view name) {
  if (SameName(name, kModemInitString) || SameName(name, kLanguage) || SameName(name, kPlayableRandomMaps))
    return true;
  for (const NumberValue& v : kNumbers)
    if (SameName(name, v.name)) return true;
  return false;
}

// Gives -1 for a character that is no hex digit; callers must test for it before shifting the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line of the file: `name=dword:hhhhhhhh` or `name="text"`.
struct Entry {
  // Both views point into the text given to ParseFile, so an entry must not outlive that text;
  // only the decoded text below is owned.
  std::string_view name;
  std::string_view line;  // the whole line, for carrying it through
  bool isNumber = false;
  uint32_t number = 0;
  std::string text;
};

// Takes one to eight hex digits after a lower-case "dword:" and nothing else, not even a trailing
// space. "dword:1f" gives 1, then 1 * 16 + 15 = 31.
std::optional<uint32_t> ParseNumber(std::string_view v) {
  constexpr std::string_view prefix = "dword:";
  if (v.substr(0, prefix.size()) != prefix) return std::nullopt;
  v.remove_prefix(prefix.size());
  // Eight digits fill 32 bits exactly; a ninth would push the first one out of the number.
  if (v.empty() || v.size() > 8) return std::nullopt;
  uint32_t n = 0;
  for (char c : v) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    n = n << 4 | static_cast<uint32_t>(d);
  }
  return n;
}

// Undoes AppendText: \xHH becomes one byte, and anything else after a backslash makes the whole
// text malformed. An empty pair of quotes is a valid empty text, not a failure.
std::optional<std::string> ParseText(std::string_view v) {
  // The length check keeps a lone quote from passing as both the opening and the closing one.
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
  v = v.substr(1, v.size() - 2);
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    // A quote inside a text is stored as \x22, so a bare one here means a damaged line.
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 3 >= v.size() || v[i + 1] != 'x') return std::nullopt;
    int hi = HexDigit(v[i + 2]), lo = HexDigit(v[i + 3]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi << 4 | lo);
    // Skips x and the two digits; the loop's own step passes the backslash.
    i += 3;
  }
  return out;
}

// Splits at the first equals sign, so a text may contain more of them but a name cannot. Spaces
// around the sign are not trimmed: one after it makes the value malformed.
std::optional<Entry> ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  Entry e;
  e.name = line.substr(0, eq);
  e.line = line;
  std::string_view value = line.substr(eq + 1);
  if (auto n = ParseNumber(value)) {
    e.isNumber = true;
    e.number = *n;
  } else if (auto t = ParseText(value)) {
    e.text = std::move(*t);
  } else {
    return std::nullopt;
  }
  return e;
}

// The well-formed entries of a file, in file order. Section headers, comments and blank lines are
// not values; a line that is none of these is damaged and skipped.
std::vector<Entry> ParseFile(std::string_view text) {
  std::vector<Entry> entries;
  // Too large a text, or one with a zero byte, counts as having no entries. ReadSettingsText then
  // reports failure, and WriteSettingsText carries nothing over from it.
  if (text.size() > kMaxFileSize || text.find('\0') != std::string_view::npos) return entries;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still taken, and the emptied view ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '[' || line == "\r") continue;
    if (auto e = ParseLine(line)) entries.push_back(std::move(*e));
  }
  return entries;
}

// The last entry of that name, as a key holds one value per name.
const Entry* Find(const std::vector<Entry>& entries, std::string_view name) {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (SameName(it->name, name)) return &*it;
  return nullptr;
}

// Nothing is returned for a missing value, a text under a number's name or a level out of range,
// so the caller's setting keeps what it had.
std::optional<int32_t> ReadNumber(const std::vector<Entry>& entries, const NumberValue& def) {
  const Entry* e = Find(entries, def.name);
  if (!e || !e->isNumber) return std::nullopt;
  // The bits are kept as they are: ffffffff reads back as -1, matching the cast in
  // WriteSettingsText.
  int32_t n = static_cast<int32_t>(e->number);
  if (def.isLevel && (n < 0 || n >= audio::kLevelCount)) return std::nullopt;
  return n;
}

// A text that does not fit (or is not a text) cannot be read and becomes empty; one holding a zero
// ends there, as a stored text always did.
void ReadText(const std::vector<Entry>& entries, std::string_view name, char (&out)[kTextCapacity]) {
  std::memset(out, 0, kTextCapacity);
  const Entry* e = Find(entries, name);
  // Being shorter than the capacity leaves at least one of the zeros set above as the terminator.
  if (!e || e->isNumber || e->text.size() >= kTextCapacity) return;
  std::memcpy(out, e->text.data(), e->text.size());
}

void AppendText(std::string& out, const char* text, size_t capacity) {
  out += '"';
  for (size_t i = 0; i < capacity && text[i]; ++i) {
    // Unsigned, so that a byte such as 0xE0 prints as two digits; sign-extended it would print
    // eight and be cut off in the five-byte buffer.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  out += '"';
}

}  // namespace

std::span<const SettingsNumber> NumberSettings() { return kNumbers; }

Settings& GetSettings() {
  static Settings settings;
  return settings;
}

bool ReadSettingsText(std::string_view fileText, Settings& settings) {
  std::vector<Entry> entries = ParseFile(fileText);
  const Entry* music = Find(entries, kMusicVolume);
  // Tested before any field is touched, so a false return leaves the settings unchanged. Only
  // presence as a number counts: a music level out of range still lets the rest be read.
  if (!music || !music->isNumber) return false;
  for (const NumberValue& v : kNumbers)
    if (auto n = ReadNumber(entries, v)) v.field(settings) = *n;
  ReadText(entries, kModemInitString, settings.modemInitString);
  ReadText(entries, kCdDrive, settings.cdDrive);
  ReadText(entries, kLanguage, settings.language);
  const Entry* playable = Find(entries, kPlayableRandomMaps);
  settings.playableRandomMaps = playable && playable->isNumber && playable->number != 0;
  return true;
}

// The same settings and previous text must give the same result, since SaveSettings compares it
// with the file to skip needless writes. Old comments and section headers are not carried over;
// the header is written afresh.
std::string WriteSettingsText(const Settings& settings, std::string_view previous) {
  std::string out = "; Settings shared by the map editor and the game.\n[";
  out += kKeyPath;
  out += "]\n";
  // The field accessors take a non-const Settings, hence a copy.
  Settings copy = settings;
  for (const NumberValue& v : kNumbers) {
    char line[16];
    std::snprintf(line, sizeof line, "dword:%08x", static_cast<uint32_t>(v.field(copy)));
    out += v.name;
    out += '=';
    out += line;
    out += '\n';
  }
  out += kModemInitString;
  out += '=';
  AppendText(out, settings.modemInitString, kTextCapacity - 1);
  out += '\n';
  if (settings.language[0]) {
    out += kLanguage;
    out += '=';
    AppendText(out, settings.language, kTextCapacity - 1);
    out += '\n';
  }
  if (settings.playableRandomMaps) {
    out += kPlayableRandomMaps;
    out += "=dword:00000001\n";
  }
  // The rest of the key as it stands, "VRN1 CDDrive" among it: the editor never writes those.
  std::vector<Entry> kept = ParseFile(previous);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Find returns the last entry of a name, so comparing addresses drops earlier duplicates and
    // keeps the one that counts.
    if (WrittenByEditor(kept[i].name) || Find(kept, kept[i].name) != &kept[i]) continue;
    out += kept[i].line;
    out += '\n';
  }
  return out;
}

void ResetSettings() {
  Settings& s = GetSettings();
  s = Settings{};
  // The random sequence must be seeded before this, as start-up does ahead of LoadSettings.
  s.firstMapOffset = RandomInt(0, 32000);
}

int32_t AdvanceNewMapCounter(Settings& settings) {
  // 64 bits keep a stored counter at the 32-bit maximum from overflowing. With a base of 32000, a
  // counter of 32999 steps to 33000, as the sum is exactly 65000; the next step would make 65001
  // and gives 0.
  int64_t next = static_cast<int64_t>(settings.currentMapOffset) + 1;
  if (static_cast<int64_t>(settings.firstMapOffset) + next > 65000) next = 0;
  settings.currentMapOffset = static_cast<int32_t>(next);
  return settings.currentMapOffset;
}
