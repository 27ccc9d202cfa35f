/*
 * Compiles layout text to a stream of little-endian 16-bit words, 13-byte names and raw text. Each
 * line is split by Tokenise, its keyword and leading numbers are read by position, and the
 * remaining key-value pairs go to Fields. CompileLayout then pulls the fields in the record's
 * order and appends them through Out, so the order of its calls fixes the binary format, whatever
 * order the text uses. Mistakes are thrown as LineError and given their file and line in one
 * place. CompileLayoutFolder runs this over a folder.
 */
#include "layout_compiler.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/durable_file.h"
#include "core/text.h"

namespace datagen {
namespace {

// The quoted flag outlives the split so that later steps can tell a text from a bare word: \"5\"
// in quotes is refused as a number, and a quoted keyword can't start a line.
struct Token {
  std::string text;
  bool quoted = false;
};

// Carries a message without its position. CompileLayout catches this type alone and adds the
// position, so other exceptions pass through unchanged.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Outside quotes, # ends the line even in the middle of a word, so a#b yields just a. A quote
// opens a text only at the start of a token; inside a bare word it is an ordinary character.
std::vector<Token> Tokenise(const std::string& line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    // The cast is needed because isspace is undefined for negative values, which bytes of UTF-8
    // text can be where char is signed.
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '"') {
      Token t{"", true};
      ++i;
      for (;;) {
        if (i >= line.size()) throw LineError("a text has no closing quote");
        if (line[i] == '"') break;
        // A backslash makes the next character literal, except that n becomes a line break; \\t
        // therefore gives the letter t. A backslash at the very end of the line is kept, and the
        // text then fails for want of a closing quote.
        if (line[i] == '\\' && i + 1 < line.size()) {
          const char e = line[++i];
          t.text += e == 'n' ? '\n' : e;  // \n, \" and \\ .
        } else {
          t.text += line[i];
        }
        ++i;
      }
      ++i;
      out.push_back(t);
      continue;
    }
    Token t;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#')
      t.text += line[i++];
    out.push_back(t);
  }
  return out;
}

// These words are accepted wherever Number reads a value, so align centre stores 1 and hotkey none
// stores -1.
const std::map<std::string, int>& Constants() {
  static const std::map<std::string, int> k = {
      {"ID_CANCEL", 30721}, {"ID_OK", 30722}, {"ID_YES", 30725}, {"ID_NO", 30726},
      {"none", -1},         {"left", 0},      {"centre", 1},     {"center", 1},
      {"right", 2}};
  return k;
}

// Named constants are tried first, then a number in base 0, so 0x800 is 2048 and a leading zero
// means octal: 010 is 8.
long Number(const Token& t) {
  if (t.quoted) throw LineError("expected a number, found the text \"" + t.text + "\"");
  auto k = Constants().find(t.text);
  if (k != Constants().end()) return k->second;
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(t.text, &used, 0);
  } catch (const std::exception&) {
    // Text that isn't a number and values too large for long both end here; zero used characters
    // then fail the length test below. The same test refuses trailing characters, as in 12px.
    used = 0;
  }
  if (used != t.text.size() || t.text.empty()) throw LineError("'" + t.text + "' is not a number");
  return v;
}

// Appends to a vector it holds by reference, so that vector must outlive it.
class Out {
 public:
  explicit Out(std::vector<uint8_t>& b) : b_(b) {}
  void Word(long v, const char* what) {
    // The range covers both signed and unsigned 16-bit values. As a result -1 and 65535 give the
    // same two bytes, FF FF, and the reader has to know which is meant.
    if (v < -32768 || v > 65535)
      throw LineError(std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
    // Low byte first: 0x800 is written as 00 08.
    const uint16_t u = static_cast<uint16_t>(v);
    b_.push_back(u & 0xFF);
    b_.push_back(u >> 8);
  }
  void Name(const std::string& n, const char* what) {
    // A name fills 13 bytes, padded with zeros. The limit of 12 characters guarantees at least one
    // zero at the end.
    if (n.empty() || n.size() > 12)
      throw LineError(std::string(what) + " \"" + n + "\" must be 1 to 12 characters");
    for (int i = 0; i < 13; ++i) b_.push_back(i < static_cast<int>(n.size()) ? n[i] : 0);
  }
  void Bytes(const std::string& s) { b_.insert(b_.end(), s.begin(), s.end()); }

 private:
  std::vector<uint8_t>& b_;
};

// The key-value fields after a widget's four numbers.
class Fields {
 public:
  // Takes tokens in pairs from index `from`. A key without a value, a quoted key or a repeated key
  // is an error, so no value is silently dropped.
  Fields(const std::vector<Token>& toks, size_t from) {
    for (size_t i = from; i < toks.size(); i += 2) {
      if (toks[i].quoted) throw LineError("expected a field name, found \"" + toks[i].text + "\"");
      if (i + 1 >= toks.size()) throw LineError("field '" + toks[i].text + "' has no value");
      if (!map_.emplace(toks[i].text, toks[i + 1]).second)
        throw LineError("field '" + toks[i].text + "' is given twice");
    }
  }
  // Without a default the field is required. A lookup marks the key as used, which CheckAllUsed
  // relies on.
  long Num(const std::string& key, std::optional<long> def = std::nullopt) {
    auto it = map_.find(key);
    if (it == map_.end()) {
      if (!def) throw LineError("field '" + key + "' is missing");
      return *def;
    }
    used_.insert(key);
    return Number(it->second);
  }
  std::string Text(const std::string& key, std::optional<std::string> def = std::nullopt) {
    auto it = map_.find(key);
    if (it == map_.end()) {
      if (!def) throw LineError("field '" + key + "' is missing");
      return *def;
    }
    if (!it->second.quoted) throw LineError("field '" + key + "' needs a quoted text");
    used_.insert(key);
    return it->second.text;
  }
  // A bare word such as an edit kind (quotes allowed too).
  std::string Word(const std::string& key, const std::string& def) {
    auto it = map_.find(key);
    if (it == map_.end()) return def;
    used_.insert(key);
    return it->second.text;
  }
  bool Has(const std::string& key) const { return map_.count(key) != 0; }
  // Must run after all reads for the line. It also catches fields that exist but don't apply:
  // colour on a picture with style 0x800 is never read and so is reported as unknown.
  void CheckAllUsed() const {
    for (const auto& [k, v] : map_)
      if (!used_.count(k)) throw LineError("unknown field '" + k + "'");
  }

 private:
  std::map<std::string, Token> map_;
  std::set<std::string> used_;
};

// Converts before anything is measured, because lengths in the record count code page bytes: a
// Cyrillic letter takes two bytes in UTF-8 but one here.
std::string ProgramText(const std::string& utf8) {
  const std::string cp = text::FromUtf8(utf8);
  // FromUtf8 marks characters the code page cannot hold; a layout must not carry them.
  if (text::ToUtf8(cp) != utf8) throw LineError("the text \"" + utf8 + "\" has characters outside code page 1251");
  return cp;
}

}  // namespace

CompiledLayout CompileLayout(const std::string& source, const std::string& where) {
  CompiledLayout out;
  Out w(out.bytes);
  std::istringstream in(source);
  std::string line;
  int lineNo = 0;
  bool haveWindow = false;
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      // Files with CRLF line ends leave a carriage return after getline; it is dropped here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<Token> t = Tokenise(line);
      if (t.empty()) continue;
      const std::string kind = t[0].text;
      if (t[0].quoted) throw LineError("a line must begin with a keyword");
      if (kind == "window") {
        if (haveWindow) throw LineError("a layout has one window line");
        if (t.size() < 3) throw LineError("window needs a width and a height");
        out.width = static_cast<int>(Number(t[1]));
        out.height = static_cast<int>(Number(t[2]));
        if (out.width <= 0 || out.height <= 0 || out.width > 640 || out.height > 480)
          throw LineError("the window must fit the 640 x 480 screen");
        Fields f(t, 3);
        w.Word(out.width, "width");
        w.Word(out.height, "height");
        w.Word(f.Num("flags", 0), "flags");
        f.CheckAllUsed();
        haveWindow = true;
        continue;
      }
      // The window's three words open the record, and the bounds test below needs its size, so no
      // widget may come earlier.
      if (!haveWindow) throw LineError("the window line must come first");
      if (t.size() < 5) throw LineError(kind + " needs x, y, width and height");
      long r[4];
      for (int i = 0; i < 4; ++i) r[i] = Number(t[1 + i]);
      // Touching the edge is allowed: in a window 286 wide, x = 0 with width 286 passes and x = 1
      // fails.
      if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || r[0] + r[2] > out.width ||
          r[1] + r[3] > out.height)
        throw LineError(kind + " does not lie inside the window");
      Fields f(t, 5);
      // These three helpers append at the point where they are called, so moving a call moves
      // bytes in the record. Calling name also notes the resource for the build's later check.
      auto rect = [&] {
        for (long v : r) w.Word(v, "coordinate");
      };
      auto name = [&](const std::string& key) {
        const std::string n = f.Text(key);
        w.Name(n, key.c_str());
        out.resources.insert(n);
      };
      // A widget without an id stores -1, and that -1 also lands in out.ids.
      auto id = [&] {
        const long v = f.Num("id", -1);
        w.Word(v, "id");
        out.ids.insert(static_cast<int>(v));
      };
      if (kind == "picture") {
        w.Word(1, "type");
        rect();
        id();
        // The style decides what follows: 0x800 is followed by a 13-byte bitmap name, any other
        // value by a colour word. Without a style, the presence of a bitmap field chooses.
        // ReadLayout branches on the same value.
        const long style = f.Num("style", f.Has("bitmap") ? 0x800 : 0x400);
        w.Word(style, "style");
        if (style == 0x800) name("bitmap");
        else w.Word(f.Num("colour", 0), "colour");
      } else if (kind == "button") {
        w.Word(2, "type");
        rect();
        name("set");
        w.Word(f.Num("normal"), "normal");
        w.Word(f.Num("pressed"), "pressed");
        w.Word(f.Num("closes", 0), "closes");
        w.Word(f.Num("hotkey", -1), "hotkey");
        id();
        w.Word(f.Num("style", 0), "style");
      } else if (kind == "label") {
        w.Word(8, "type");
        rect();
        const std::string text = ProgramText(f.Text("text", ""));
        // The stored length includes the closing zero: Hi is written as 3, then H, i and 0.
        w.Word(static_cast<long>(text.size()) + 1, "text length");
        w.Bytes(text);
        w.Bytes(std::string(1, '\0'));
        name("font");
        w.Word(f.Num("colour", 1), "colour");
        w.Word(f.Num("align", 0), "align");
        id();
        w.Word(f.Num("style", 0), "style");
      } else if (kind == "sprite") {
        w.Word(16, "type");
        rect();
        name("set");
        w.Word(f.Num("index"), "index");
        w.Word(f.Num("mirror", 0), "mirror");
        id();
        w.Word(f.Num("style", 0x10), "style");
        w.Word(f.Num("colour", 0), "colour");
      } else if (kind == "hotarea" || kind == "shade") {
        w.Word(kind == "hotarea" ? 32 : 64, "type");
        rect();
        id();
        w.Word(f.Num("style", 0), "style");
      } else if (kind == "edit") {
        const std::string editKind = f.Word("kind", "line");
        // Zero stands for an unknown kind and is refused on the next line.
        const int type = editKind == "line" ? 256 : editKind == "box" ? 513 : editKind == "keep" ? 514 : 0;
        if (!type) throw LineError("edit kind must be \"line\", \"box\" or \"keep\"");
        w.Word(type, "type");
        rect();
        const long max = f.Num("max");
        const std::string text = ProgramText(f.Text("text", ""));
        // The edit's buffer is exactly max bytes with room for a closing zero, so a text of 4
        // bytes needs max of at least 5. With max 8 it is followed by 4 zeros.
        if (max < 1 || static_cast<long>(text.size()) >= max)
          throw LineError("edit needs max above the length of its text");
        w.Word(max, "max");
        w.Bytes(text);
        w.Bytes(std::string(static_cast<size_t>(max) - text.size(), '\0'));
        name("font");
        w.Word(f.Num("colour", 1), "colour");
        w.Word(f.Num("align", 0), "align");
        name("background");
        // Only the box kind carries these six extra words. Its area defaults to the widget's own
        // rectangle.
        if (type == 513) {
          w.Word(f.Num("ax", r[0]), "ax");
          w.Word(f.Num("ay", r[1]), "ay");
          w.Word(f.Num("aw", r[2]), "aw");
          w.Word(f.Num("ah", r[3]), "ah");
          w.Word(f.Num("lines"), "lines");
          w.Word(f.Num("keep", 0), "keep");
        }
        w.Word(f.Num("bgindex", 0), "bgindex");
        id();
        // An edit's style is fixed, so a style field on its line is rejected as unknown.
        w.Word(0x4000, "style");
      } else {
        throw LineError("unknown widget '" + kind + "'");
      }
      f.CheckAllUsed();
    }
    if (!haveWindow) throw LineError("the layout has no window line");
  } catch (const LineError& e) {
    // A mistake on the third line of a.txt comes out as a.txt:3: and the message. When no window
    // line was found, the number is that of the last line read.
    throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": " + e.what());
  }
  // A zero where a widget type would stand ends the list; ReadLayout stops on it.
  w.Word(0, "end");
  return out;
}

std::vector<CompiledLayout> CompileLayoutFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that can't be opened sets ec and gives an empty loop, so the test after the loop
  // reports it. Subfolders aren't searched.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) throw std::runtime_error("cannot list the layouts in " + dir + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::vector<CompiledLayout> out;
  for (const fs::path& p : files) {
    // Only a regular file is read (a FIFO put in the folder would hold the build up for ever).
    std::string why;
    std::FILE* f = OpenRegularFileStream(p, &why);
    if (!f) throw std::runtime_error(why);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end and on failure, so the error flag has to be read before the
    // stream is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + p.string());
    CompiledLayout c = CompileLayout(text, p.filename().string());
    // With .bin added, a stem can have at most 8 characters, as in evntwin0.
    c.entryName = p.stem().string() + ".bin";
    if (c.entryName.size() > 12)
      throw std::runtime_error(p.filename().string() + ": the entry name " + c.entryName +
                               " is longer than 12 characters");
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace datagen
