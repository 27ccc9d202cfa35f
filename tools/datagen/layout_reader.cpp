/*
 * Walks a compiled layout with one forward cursor and rebuilds its widgets. ReadLayout takes three
 * header words, then one record after another until a zero type. Records carry no length of their
 * own, so each case must consume exactly what CompileLayout wrote, in the same order; one word too
 * few or too many would misread everything after it.
 */
#include "layout_reader.h"

#include <stdexcept>

namespace datagen {
namespace {

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
  // Words come back signed, so FF FF reads as -1 for ids and hotkeys. Callers mask types, styles
  // and flags with 0xFFFF to get the unsigned value.
  int Word() {
    Need(2);
    const int v = static_cast<int16_t>(b_[at_] | (b_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  // Moves on by 13 bytes however short the name is, to skip its padding.
  std::string Name() {
    Need(13);
    std::string s;
    for (int i = 0; i < 13 && b_[at_ + i]; ++i) s += static_cast<char>(b_[at_ + i]);
    at_ += 13;
    return s;
  }
  // Consumes all n bytes but returns the text only up to its first zero, which drops a label's
  // closing zero and an edit's padding.
  std::string Bytes(int n) {
    if (n < 0) throw std::runtime_error("negative text length");
    Need(static_cast<size_t>(n));
    std::string s(b_.begin() + at_, b_.begin() + at_ + n);
    at_ += n;
    const size_t zero = s.find('\0');
    return zero == std::string::npos ? s : s.substr(0, zero);
  }

 private:
  // Called before each read; ending exactly at the last byte is allowed.
  void Need(size_t n) const {
    if (at_ + n > b_.size()) throw std::runtime_error("layout is cut short");
  }
  const std::vector<uint8_t>& b_;
  size_t at_ = 0;
};

}  // namespace

LayoutRecords ReadLayout(const std::vector<uint8_t>& bytes) {
  Reader r(bytes);
  LayoutRecords out;
  out.width = r.Word();
  out.height = r.Word();
  out.flags = r.Word() & 0xFFFF;
  for (;;) {
    LayoutWidget w;
    w.type = r.Word() & 0xFFFF;
    if (w.type == 0) break;
    w.x = r.Word(), w.y = r.Word(), w.w = r.Word(), w.h = r.Word();
    switch (w.type) {
      case 1:
        w.id = r.Word();
        w.style = r.Word() & 0xFFFF;
        if (w.style == 0x800) w.resource = r.Name();
        else w.colour = r.Word() & 0xFF;
        break;
      case 2:
        w.resource = r.Name();
        w.index = r.Word(), w.pressed = r.Word(), w.closes = r.Word(), w.hotkey = r.Word();
        w.id = r.Word(), w.style = r.Word() & 0xFFFF;
        break;
      case 8: {
        const int n = r.Word();
        w.text = r.Bytes(n);
        w.resource = r.Name();
        w.colour = r.Word() & 0xFF, w.align = r.Word() & 0xFF;
        w.id = r.Word(), w.style = r.Word() & 0xFFFF;
        break;
      }
      case 16:
        w.resource = r.Name();
        w.index = r.Word(), w.mirror = r.Word() & 0xFF;
        w.id = r.Word(), w.style = r.Word() & 0xFFFF, w.colour = r.Word() & 0xFF;
        break;
      case 32:
      case 64:
        w.id = r.Word(), w.style = r.Word() & 0xFFFF;
        break;
      case 256:
      case 513:
      case 514:
        w.maxLength = r.Word();
        w.text = r.Bytes(w.maxLength);
        w.resource = r.Name();
        w.colour = r.Word() & 0xFF, w.align = r.Word();
        w.background = r.Name();
        w.lines = 1;
        // The area starts as the widget's corner, and only type 513 overrides it below.
        w.areaX = w.x, w.areaY = w.y;
        if (w.type == 513) {
          w.areaX = r.Word(), w.areaY = r.Word();
          // The area's width and height, and later the keep word, are read and dropped so the
          // cursor stays in step.
          r.Word(), r.Word();
          w.lines = r.Word();
          r.Word();
        }
        w.index = r.Word(), w.id = r.Word(), w.style = r.Word() & 0xFFFF;
        break;
      default:
        throw std::runtime_error("unknown widget type " + std::to_string(w.type));
    }
    out.widgets.push_back(std::move(w));
  }
  return out;
}

}  // namespace datagen
