// A small reader of the XML that Tiled maps and tile sets are written in, for checking what
// `redmap export` writes: elements, attributes and text, with the five named entities and
// numeric character references decoded. Comments, the declaration and processing instructions
// are skipped. Anything else malformed makes Parse return null.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tmx {

// Turns XML text into a tree of Elements that tests can query by name. Parse hands the text to a
// Parser, which walks it once from front to back and copies names, values and text into the tree,
// so the result does not depend on the input staying alive. The first error gives null for the
// whole document, never a partial tree. Lookups are linear, see only direct children and take the
// first match; a missing attribute or property comes back as a marker string, so it differs from
// an empty one.
struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  // The parent owns its children, so pointers from All and First are valid only while the tree
  // lives.
  std::vector<std::unique_ptr<Element>> children;
  std::string text;  // the character data directly inside, decoded

  // The attribute's value, or `fallback` when there is none.
  std::string Attr(std::string_view key, std::string fallback = "\x01missing") const {
    for (const auto& [k, v] : attributes)
      if (k == key) return v;
    return fallback;
  }
  // An attribute with an empty value counts as present. The marker starts with a control character
  // that XML 1.0 does not allow, so no valid value can equal it.
  bool Has(std::string_view key) const { return Attr(key) != "\x01missing"; }
  // A missing attribute and one that is not a number both give 0, and "12px" gives 12. Use Has
  // where the difference matters.
  long long Int(std::string_view key) const { return std::strtoll(Attr(key, "0").c_str(), nullptr, 10); }
  std::vector<const Element*> All(std::string_view child) const {
    std::vector<const Element*> out;
    for (const auto& c : children)
      if (c->name == child) out.push_back(c.get());
    return out;
  }
  const Element* First(std::string_view child) const {
    for (const auto& c : children)
      if (c->name == child) return c.get();
    return nullptr;
  }
  // The value of <properties><property name=...> with this name, or "\x01missing".
  std::string Property(std::string_view key) const {
    const Element* list = First("properties");
    // The value is taken from the value attribute if there is one, otherwise from the element's
    // text, where Tiled puts strings with several lines.
    if (list)
      for (const Element* p : list->All("property"))
        if (p->Attr("name") == key) return p->Has("value") ? p->Attr("value") : p->text;
    return "\x01missing";
  }
  // A property without a type attribute is a string, as in Tiled; an empty result means there is
  // no such property.
  std::string PropertyType(std::string_view key) const {
    const Element* list = First("properties");
    if (list)
      for (const Element* p : list->All("property"))
        if (p->Attr("name") == key) return p->Attr("type", "string");
    return "";
  }
};

namespace detail {

// Splits the code point into groups of 6 bits behind a lead byte. U+0416 takes the second branch:
// 0x416 >> 6 is 0x10, giving D0, and the low bits 0x16 give 96. The caller keeps the value at or
// below 0x10FFFF.
inline void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 63));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | (c >> 6 & 63));
    out += static_cast<char>(0x80 | (c & 63));
  } else {
    out += static_cast<char>(0xF0 | c >> 18), out += static_cast<char>(0x80 | (c >> 12 & 63));
    out += static_cast<char>(0x80 | (c >> 6 & 63)), out += static_cast<char>(0x80 | (c & 63));
  }
}

// Decodes references; false on one it does not know or a bare '<' or '&'.
inline bool Decode(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '<') return false;
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const size_t end = raw.find(';', i);
    if (end == std::string_view::npos) return false;
    const std::string_view ref = raw.substr(i + 1, end - i - 1);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      // Only a small x marks hexadecimal: &#x416; and &#1046; give the same letter, while &#X416;
      // is refused because X is no decimal digit.
      const bool hex = ref[1] == 'x';
      const std::string digits(ref.substr(hex ? 2 : 1));
      if (digits.empty()) return false;
      char* stop = nullptr;
      const unsigned long c = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // strtoul stops at the first character it cannot use, so anything left over is an error. On
      // overflow it returns the largest unsigned long, which the range check also refuses.
      if (*stop || c > 0x10FFFF) return false;
      AppendUtf8(out, static_cast<uint32_t>(c));
    } else {
      return false;
    }
    // Moves to the semicolon; the loop's own step then goes past it.
    i = end;
  }
  return true;
}

// Recursive descent over a view of the text. The position at_ only moves forward and never passes
// the end, which substr in Starts relies on. A parser reads one document and is then used up.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::unique_ptr<Element> Document() {
    SkipMisc();
    auto root = ParseElement();
    if (!root) return nullptr;
    SkipMisc();
    // Anything left after the root, such as a second element or stray text, makes the document
    // invalid.
    return at_ == s_.size() ? std::move(root) : nullptr;
  }

 private:
  bool Starts(std::string_view p) const { return s_.substr(at_, p.size()) == p; }
  void Spaces() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
  }
  // When the end mark is not found, the position stays where it was.
  bool SkipPast(std::string_view end) {
    const size_t found = s_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }
  void SkipMisc() {
    while (true) {
      Spaces();
      if (Starts("<?")) {
        if (!SkipPast("?>")) return;
      } else if (Starts("<!--")) {
        if (!SkipPast("-->")) return;
      } else {
        return;
      }
    }
  }
  // Takes everything up to a space, '>', '/' or '=' without checking the rules for XML names. An
  // empty result tells the caller that no name was there.
  std::string Name() {
    const size_t start = at_;
    while (at_ < s_.size() && s_[at_] != ' ' && s_[at_] != '>' && s_[at_] != '/' && s_[at_] != '=' &&
           s_[at_] != '\n' && s_[at_] != '\t' && s_[at_] != '\r')
      ++at_;
    return std::string(s_.substr(start, at_ - start));
  }

  // Reads one element with all its content, calling itself for children, so the call depth equals
  // the nesting. A null from any level is passed straight up.
  std::unique_ptr<Element> ParseElement() {
    if (!Starts("<")) return nullptr;
    ++at_;
    auto e = std::make_unique<Element>();
    e->name = Name();
    if (e->name.empty()) return nullptr;
    while (true) {
      Spaces();
      if (Starts("/>")) {
        at_ += 2;
        return e;
      }
      if (Starts(">")) {
        ++at_;
        break;
      }
      std::string key = Name();
      Spaces();
      if (key.empty() || !Starts("=")) return nullptr;
      ++at_;
      Spaces();
      if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return nullptr;
      // The value ends at the same kind of quote that opened it, so the other kind may appear
      // inside.
      const char quote = s_[at_++];
      const size_t end = s_.find(quote, at_);
      if (end == std::string_view::npos) return nullptr;
      std::string value;
      if (!Decode(s_.substr(at_, end - at_), value)) return nullptr;
      at_ = end + 1;
      e->attributes.emplace_back(std::move(key), std::move(value));
    }
    // Each round takes the text up to the next '<' and then a comment, the end tag or a child. For
    // <a>x<b/>y</a> the text becomes "xy" with b as a child, so the position of the text between
    // children is not kept.
    while (true) {
      const size_t lt = s_.find('<', at_);
      if (lt == std::string_view::npos) return nullptr;
      std::string text;
      if (!Decode(s_.substr(at_, lt - at_), text)) return nullptr;
      e->text += text;
      at_ = lt;
      // Comments have to be tested before children, or "<!--" would be read as an element named
      // "!--".
      if (Starts("<!--")) {
        if (!SkipPast("-->")) return nullptr;
      } else if (Starts("</")) {
        at_ += 2;
        // The end tag must repeat the open element's name, which catches tags that overlap or are
        // left open.
        if (Name() != e->name) return nullptr;
        Spaces();
        if (!Starts(">")) return nullptr;
        ++at_;
        return e;
      } else {
        auto child = ParseElement();
        if (!child) return nullptr;
        e->children.push_back(std::move(child));
      }
    }
  }

  std::string_view s_;
  size_t at_ = 0;
};

}  // namespace detail

inline std::unique_ptr<Element> Parse(std::string_view xml) { return detail::Parser(xml).Document(); }

// The global tile ids of a layer's CSV data, row by row.
inline std::vector<uint32_t> CsvIds(const Element& layer) {
  std::vector<uint32_t> ids;
  const Element* data = layer.First("data");
  // Data in another encoding gives an empty list, the same as a layer without data.
  if (!data || data->Attr("encoding") != "csv") return ids;
  const std::string& t = data->text;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ',' || t[i] == '\n' || t[i] == ' ' || t[i] == '\r')) ++i;
    if (i >= t.size()) break;
    char* stop = nullptr;
    // The ids are kept as stored, including the high bits that Tiled uses for flipped tiles. Runs
    // of separators are skipped together, so "1,2,\n3" gives 1, 2 and 3.
    const unsigned long id = std::strtoul(t.c_str() + i, &stop, 10);
    if (stop == t.c_str() + i) break;  // not a number: the ids end here
    ids.push_back(static_cast<uint32_t>(id));
    i = static_cast<size_t>(stop - t.c_str());
  }
  return ids;
}

}  // namespace tmx
