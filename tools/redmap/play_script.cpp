/*
 * Turns the text of a play script into a list of actions, checking every step on the way so that
 * the first mistake ends the reading with a line number and a reason. Each line is checked as
 * UTF-8 and for control characters, split into words, and turned by its command word into one
 * action with its numbers, names and key strokes filled in. The helpers share one convention: they
 * return false on bad input and leave a message in the reason, which passes up unchanged. Text to
 * type goes from UTF-8 to code page 1251 and then through a table of strokes built once from the
 * input manager.
 */
#include "play_script.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "base/event.h"
#include "base/input/input_manager.h"
#include "base/ui/widget.h"
#include "core/text.h"

namespace play {

namespace {

struct NamedKey {
  const char* name;
  int scan;
};

// Set-1 codes by name, as the SDL backend reports the keys (arrows and the block above them with
// the extended prefix).
constexpr NamedKey kKeys[] = {
    {"escape", 1},      {"esc", 1},          {"minus", 12},        {"equals", 13},
    {"backspace", 14},  {"tab", 15},         {"enter", 28},        {"return", 28},
    {"ctrl", 29},       {"semicolon", 39},   {"apostrophe", 40},   {"grave", 41},
    {"shift", 42},      {"backslash", 43},   {"comma", 51},        {"period", 52},
    {"slash", 53},      {"rshift", 54},      {"alt", 56},          {"space", 57},
    {"f11", 87},        {"f12", 88},         {"home", 0xE047},     {"up", 0xE048},
    {"pageup", 0xE049}, {"pgup", 0xE049},    {"left", 0xE04B},     {"right", 0xE04D},
    {"end", 0xE04F},    {"down", 0xE050},    {"pagedown", 0xE051}, {"pgdn", 0xE051},
    {"insert", 0xE052}, {"delete", 0xE053},  {"leftbracket", 26},  {"rightbracket", 27},
};

// Indexed by the letter minus 'a', because scan codes follow the rows of the keyboard and not the
// alphabet: a is 30, b is 48 and q, at index 16, is 16.
constexpr unsigned char kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scan code of a key name in any letter case, or 0.
int ScanOfName(const std::string& name) {
  const std::string n = Lower(name);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return kLetterScans[n[0] - 'a'];
  // The digit row starts at scan code 2 with the 1 key, so "1" gives 2 and "9" gives 10. Zero sits
  // after 9 on the keyboard and gets 11 on its own.
  if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') return n[0] - '1' + 2;
  if (n == "0") return 11;
  // F1 to F10 have consecutive codes from 59, so "f3" gives 58 + 3 = 61. F11 and F12 do not
  // continue that run; they fail the range test here and are found in the table below.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    const int f = std::atoi(n.c_str() + 1);
    if (n[1] != '0' && f >= 1 && f <= 10) return 58 + f;
  }
  for (const NamedKey& k : kKeys)
    if (n == k.name) return k.scan;
  return 0;
}

// "shift+ctrl+A" and the like.
bool ParseKey(const std::string& word, KeyStroke& stroke, std::string& reason) {
  // Each part before a plus must be a modifier and the last part must be the key. "shift+ctrl+A"
  // sets two flags and then looks up "A". A trailing plus, as in "shift+", leaves an empty last
  // part and is refused, unlike in ParseModifiers.
  size_t start = 0;
  while (true) {
    const size_t plus = word.find('+', start);
    const std::string part = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (part.empty()) {
      reason = "key '" + word + "' has an empty part";
      return false;
    }
    if (plus == std::string::npos) {
      // Zero can stand for an unknown name because no key in the tables has scan code 0.
      stroke.scan = ScanOfName(part);
      if (!stroke.scan) {
        reason = "unknown key '" + part + "'";
        return false;
      }
      return true;
    }
    const std::string mod = Lower(part);
    if (mod == "shift") stroke.shift = true;
    else if (mod == "ctrl") stroke.ctrl = true;
    else if (mod == "alt") stroke.alt = true;
    else {
      reason = "unknown modifier '" + part + "' (shift, ctrl or alt)";
      return false;
    }
    start = plus + 1;
  }
}

// "shift", "ctrl+alt" or "shift+" (a trailing + is allowed): modifier keys only.
bool ParseModifiers(const std::string& word, Modifiers& m, std::string& reason) {
  std::string rest = word;
  // One trailing plus is dropped, and just one: "shift++" still leaves an empty part, which
  // matches no modifier and is refused, as is a lone "+".
  if (!rest.empty() && rest.back() == '+') rest.pop_back();
  size_t start = 0;
  while (true) {
    const size_t plus = rest.find('+', start);
    const std::string part = Lower(rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (part == "shift") m.shift = true;
    else if (part == "ctrl") m.ctrl = true;
    else if (part == "alt") m.alt = true;
    else {
      reason = "'" + word + "' is not a set of modifiers (shift, ctrl, alt, joined with +)";
      return false;
    }
    if (plus == std::string::npos) return true;
    start = plus + 1;
  }
}

// The character each key gives in text entry, found by asking the input manager's own translation.
struct CharacterKeys {
  // Both arrays are indexed by the code page 1251 byte. A stroke means something only where known
  // is true for the same index.
  std::array<KeyStroke, 256> stroke{};
  std::array<bool, 256> known{};
  CharacterKeys() {
    InputManager input;
    input.Open(0);
    // The order sets the preference. The first stroke found for a character is kept, so a
    // character that a plain key gives is never typed with Shift or Ctrl, and Ctrl with Shift
    // together is the last resort.
    const uint16_t mods[4] = {0, MOD_LEFT_SHIFT, MOD_CTRL, MOD_CTRL | MOD_LEFT_SHIFT};
    for (uint16_t m : mods)
      for (int scan = 1; scan < 128; ++scan) {
        if (scan >= SC_F1 && scan <= SC_F10) continue;
        Event e;
        e.type = EV_KEY_DOWN;
        e.code = static_cast<int16_t>(scan);
        e.modifiers = m;
        // KeyToChar replaces the scan code in the event with the character, so a fresh event is
        // needed for each try and the result is read back from the same field.
        input.KeyToChar(e);
        const int ch = e.code;
        // The range test comes before the lookup in known, which keeps the index inside the 256
        // entries. Control codes and 127 are left out, so Tab or Enter can be sent with a key step
        // but not with a type step.
        if (ch < 32 || ch > 255 || ch == 127 || known[ch]) continue;
        known[ch] = true;
        stroke[ch] = {scan, (m & MOD_SHIFT) != 0, (m & MOD_CTRL) != 0, false};
      }
  }
};

// Splits a line into words; a word in double quotes may hold spaces, \" and \\. A # that starts a
// word begins a comment.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& reason) {
  // Words and quoted grow together, one entry each per word, so the same index serves both.
  // Treating the carriage return as a space lets files with Windows line ends parse the same way.
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached just at the start of a word, so "a#b" stays one word, and a name that begins with #
    // can be given in quotes.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // The length is tested first, since a backslash may be the last character of the line.
          // Any other escape is refused, so a Windows path in quotes must double its backslashes.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            reason = "in quotes a backslash comes only before \" or \\";
            return false;
          }
          d = line[i++];
        }
        word += d;
      }
      if (!closed) {
        reason = "the quotes are not closed";
        return false;
      }
      // Without this test "abc"def would silently become two words.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        reason = "a space must follow the closing quote";
        return false;
      }
      quoted.push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      quoted.push_back(false);
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Plain decimal digits only, with no sign or spaces. At most nine digits are taken, so the largest
// value, 999999999, fits even a 32-bit long and strtol cannot overflow. The value may already be
// changed when an out-of-range number returns false.
bool Number(const std::string& word, long low, long high, long& value) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::strtol(word.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

// The code points of UTF-8 text; false when it is not UTF-8.
bool DecodeUtf8(std::string_view utf8, std::u32string& out) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    int extra;
    // The high bits of the first byte tell how many bytes follow. The bytes D0 9E give 0x10 with
    // one to follow, then (0x10 << 6) | 0x1E = 0x41E. A continuation byte in first place matches
    // no case and is refused.
    if (u < 0x80) c = u, extra = 0;
    else if ((u & 0xE0) == 0xC0) c = u & 0x1F, extra = 1;
    else if ((u & 0xF0) == 0xE0) c = u & 0x0F, extra = 2;
    else if ((u & 0xF8) == 0xF0) c = u & 0x07, extra = 3;
    else return false;
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return false;
      c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    out += c;
  }
  return true;
}

// UTF-8 to code page 1251, refusing what the code page cannot hold.
bool ToCp1251(const std::string& utf8, std::string& out, std::string& reason) {
  // Decoding comes first as a whole, so broken UTF-8 is reported as such and not as a character
  // missing from the code page. The bytes are appended to out, which callers pass in empty.
  std::u32string points;
  if (!DecodeUtf8(utf8, points)) {
    reason = "the text is not UTF-8";
    return false;
  }
  for (char32_t c : points) {
    const int b = text::Cp1251FromUnicode(c);
    if (b < 0) {
      reason = "the text holds a character the editor cannot show";
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

// A file name of the map folder: what the editor's file list shows and a map's name field holds.
bool MapFileName(const std::string& word, std::string& name, std::string& reason) {
  if (word.find_first_of("/\\") != std::string::npos) {
    reason = "a map file name names a file of the map folder (no folders)";
    return false;
  }
  name = word;
  const size_t dot = name.rfind('.');
  // A name without a dot gets the extension, so "island" becomes "island.MAP"; "island.map" keeps
  // its own case.
  if (dot == std::string::npos) name += ".MAP";
  else if (Lower(name.substr(dot)) != ".map") {
    reason = "a map file name ends in .MAP";
    return false;
  }
  // By now the name ends in a four-character extension, so the subtraction cannot wrap. A bare
  // ".map" has a stem of 0 and is refused, and a second dot, as in "a.b.map", fails the character
  // test.
  const size_t stem = name.size() - 4;
  bool plain = stem > 0;
  for (size_t i = 0; i < stem; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    plain = plain && (std::isalnum(c) || c == '_' || c == '-');
  }
  if (!plain) {
    reason = "a map file name is made of Latin letters, digits, _ and - (no folders)";
    return false;
  }
  // The limit counts the extension, added or given, which leaves 11 characters for the stem.
  if (name.size() > 15) {
    reason = "a map file name has at most 15 characters with its .MAP";
    return false;
  }
  return true;
}

// Needs at least one word, which ParseScript ensures by skipping empty lines. Each branch checks
// the number of arguments before it reads them, and fills just the fields its kind uses.
bool ParseLine(const std::vector<std::string>& w, const std::vector<bool>& quoted, Action& a,
               std::string& reason) {
  const std::string command = Lower(w[0]);
  const size_t args = w.size() - 1;
  auto expect = [&](size_t n, const char* form) {
    if (args == n) return true;
    reason = std::string("'") + command + "' takes " + form;
    return false;
  };
  // Reads two words without checking that they exist, so callers must test the argument count
  // first.
  auto position = [&](size_t first, int& x, int& y) {
    long lx = 0, ly = 0;
    if (!Number(w[first], 0, 639, lx) || !Number(w[first + 1], 0, 479, ly)) {
      reason = "a position is X 0..639 and Y 0..479";
      return false;
    }
    x = static_cast<int>(lx), y = static_cast<int>(ly);
    return true;
  };

  if (command == "key") {
    a.kind = Action::Key;
    if (args != 1 && args != 2) {
      reason = "'key' takes one key, such as Tab, F3 or shift+A, and how many times";
      return false;
    }
    KeyStroke k;
    if (!ParseKey(w[1], k, reason)) return false;
    long times = 1;
    if (args == 2 && !Number(w[2], 1, kMostRepeats, times)) {
      reason = "a key is pressed 1 to 1000 times";
      return false;
    }
    // Repeats are spelled out as separate strokes: "key Backspace 10" holds ten equal entries but
    // still counts as one step towards the limit on steps.
    a.strokes.assign(static_cast<size_t>(times), k);
    return true;
  }
  if (command == "type") {
    a.kind = Action::Type;
    if (!expect(1, "one text in double quotes")) return false;
    // The word alone no longer shows whether it was quoted, hence the parallel flags. An empty
    // text in quotes is accepted and gives no strokes.
    if (!quoted[1]) {
      reason = "the text to type stands in double quotes";
      return false;
    }
    std::string cp;
    if (!ToCp1251(w[1], cp, reason)) return false;
    // Built on the first type step and then reused, as filling it asks for a translation of nearly
    // every scan code under four modifier sets.
    static const CharacterKeys keys;
    for (unsigned char ch : cp) {
      if (!keys.known[ch]) {
        reason = "no key types '" + text::ToUtf8(std::string(1, static_cast<char>(ch))) + "'";
        return false;
      }
      a.strokes.push_back(keys.stroke[ch]);
    }
    return true;
  }
  // Pointer steps may start with the modifiers held around them: "click ctrl+ X Y".
  size_t first = 1;
  // The trailing plus is what marks the word as modifiers. In "click ctrl 10 20" the word ctrl
  // counts as a coordinate, and the step fails on the number of arguments.
  if ((command == "move" || command == "click" || command == "rclick" || command == "drag") && args >= 1 &&
      !w[1].empty() && w[1].back() == '+') {
    if (!ParseModifiers(w[1], a.modifiers, reason)) return false;
    first = 2;
  }
  // Arguments left after the optional modifiers: "click ctrl+ 10 20" has 3 arguments and first is
  // 2, so 2 remain, the same as for "click 10 20".
  const size_t rest = args + 1 - first;
  if (command == "move" || command == "click" || command == "rclick") {
    a.kind = command == "move" ? Action::Move : command == "click" ? Action::Click : Action::RightClick;
    if (rest != 2) {
      reason = "'" + command + "' takes X Y, after the keys held (shift+, ctrl+, alt+) if any";
      return false;
    }
    return position(first, a.x1, a.y1);
  }
  if (command == "drag") {
    a.kind = Action::Drag;
    if (rest != 4) {
      reason = "'drag' takes X1 Y1 X2 Y2, after the keys held (shift+, ctrl+, alt+) if any";
      return false;
    }
    return position(first, a.x1, a.y1) && position(first + 2, a.x2, a.y2);
  }
  if (command == "hold" || command == "release") {
    a.kind = command == "hold" ? Action::Hold : Action::Release;
    // The modifiers stay all false here, which is how a release of every held key is told from one
    // that names some. A hold must name its keys.
    if (args == 0 && command == "release") return true;
    if (args != 1) {
      reason = "'" + command + "' takes the keys to " + (command == "hold" ? "hold" : "let go") + ": shift, ctrl, alt or shift+ctrl";
      return false;
    }
    return ParseModifiers(w[1], a.modifiers, reason);
  }
  if (command == "press" || command == "rpress") {
    a.kind = command == "press" ? Action::Press : Action::RightPress;
    if (!expect(1, "a widget id")) return false;
    long id = 0;
    if (!Number(w[1], 0, 32767, id)) {
      reason = "a widget id is a number from 0 to 32767";
      return false;
    }
    a.id = static_cast<int>(id);
    return true;
  }
  if (command == "wait") {
    a.kind = Action::Wait;
    if (!expect(1, "milliseconds")) return false;
    long ms = 0;
    if (!Number(w[1], 0, kLongestWaitMs, ms)) {
      reason = "a wait is 0 to 3600000 milliseconds";
      return false;
    }
    a.ms = static_cast<uint32_t>(ms);
    return true;
  }
  if (command == "answer") {
    a.kind = Action::Answer;
    if (!expect(1, "yes, no, ok or cancel")) return false;
    const std::string answer = Lower(w[1]);
    // The answer is stored as the id of the message box button, in the same field that press steps
    // use for a widget id.
    if (answer == "yes") a.id = ID_YES;
    else if (answer == "no") a.id = ID_NO;
    else if (answer == "ok") a.id = ID_OK;
    else if (answer == "cancel") a.id = ID_CANCEL;
    else {
      reason = "an answer is yes, no, ok or cancel";
      return false;
    }
    return true;
  }
  if (command == "shot") {
    a.kind = Action::Shot;
    if (!expect(1, "a file name")) return false;
    if (w[1].empty() || w[1].find('\0') != std::string::npos) {
      reason = "the picture needs a file name";
      return false;
    }
    a.file = w[1];
    return true;
  }
  if (command == "load") {
    a.kind = Action::Load;
    // The && guards the access: w[1] is read only after expect has confirmed that it exists.
    return expect(1, "a map file name") && MapFileName(w[1], a.file, reason);
  }
  if (command == "save") {
    a.kind = Action::Save;
    if (args == 0) return true;
    return expect(1, "at most a map file name") && MapFileName(w[1], a.file, reason);
  }
  reason = "unknown command '" + w[0] + "'";
  return false;
}

}  // namespace

// Leaves the stroke untouched when it returns false. The table here is separate from the one
// ParseLine uses and is built at the first call.
bool StrokeForCharacter(unsigned char ch, KeyStroke& stroke) {
  static const CharacterKeys keys;
  if (!keys.known[ch]) return false;
  stroke = keys.stroke[ch];
  return true;
}

bool ParseScript(std::string_view text, Script& script, int& line, std::string& reason) {
  script = Script{};
  line = 0;
  if (text.size() > kLargestScript) {
    reason = "the script is larger than 1 MiB";
    return false;
  }
  if (text.find('\0') != std::string_view::npos) {
    line = 1;
    // The line of the zero byte is one more than the number of line feeds before it.
    for (size_t i = 0; i < text.find('\0'); ++i) line += text[i] == '\n';
    reason = "the script holds a zero byte";
    return false;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    const std::string_view content = text.substr(start, end - start);
    std::u32string points;
    // The whole line is checked, comments included, before it is split.
    if (!DecodeUtf8(content, points)) {
      reason = "the line is not UTF-8";
      return false;
    }
    for (char c : content)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
        reason = "the line holds a control character";
        return false;
      }
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!SplitWords(content, words, quoted, reason)) return false;
    // Must come before the skip of empty lines, or a blank line would be read again forever. With
    // no final line feed, start ends up past the size and the loop stops.
    start = end + 1;
    if (words.empty()) continue;
    Action a;
    a.line = line;
    if (!ParseLine(words, quoted, a, reason)) return false;
    if (script.actions.size() >= kMostActions) {
      reason = "a script has at most 100000 steps";
      return false;
    }
    // Steps other than wait have ms at 0 and add nothing. The limit of 86400000 ms equals 24 waits
    // of the longest kind. On this or any other failure the steps read earlier remain in the
    // script.
    script.totalWaitMs += a.ms;
    if (script.totalWaitMs > kLongestScriptMs) {
      reason = "the waits of a script add up to at most 24 hours";
      return false;
    }
    script.actions.push_back(std::move(a));
  }
  return true;
}

}  // namespace play
