/*
 * Turns the bytes of one layout entry into a Layout: three header words, then records that each
 * begin with a type word, until the end word. ParseLayout runs the loop and ReadRecord picks the
 * fields for the type, all drawing on one Reader whose position only moves forward. The order of
 * the read calls is the stored format, so adding, dropping or moving one shifts every field after
 * it. The caller gets either the full list of widgets or a message and no widgets.
 */
#include "base/ui/layout.h"

#include <cstdio>
#include <cstring>

#include "core/language.h"
#include "core/text.h"

namespace ui {
namespace {

// Stored width of a name with its terminating zero, so a name has at most 12 characters.
constexpr size_t kNameField = 13;

// Reads the entry front to back; the first read that would pass the end marks the reader failed,
// and every read after that yields zeros, so one check after a record is enough.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Failed() const { return failed_ != kNone; }
  size_t FailOffset() const { return failOffset_; }
  bool NameUnterminated() const { return failed_ == kName; }

  // The same two bytes taken as signed: FF FF gives -1, which as a hot key means none.
  int16_t Word() { return static_cast<int16_t>(UWord()); }
  uint16_t UWord() {
    if (!Need(2)) return 0;
    // Low byte first on any machine: the bytes 40 01 give 0x0140, that is 320.
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  // The value takes a whole word in the entry; the high byte is consumed and dropped.
  uint8_t LowByte() { return static_cast<uint8_t>(UWord() & 0xFF); }

  std::string Bytes(size_t n) {
    if (!Need(n)) return {};
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    pos_ += n;
    // Texts end at their first zero, or fill their whole field.
    return std::string(p, strnlen(p, n));
  }

  std::string Name() {
    size_t at = pos_;
    if (!Need(kNameField)) return {};
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    // Checked before the string is built, since std::string(p) would otherwise read on past the
    // field.
    if (memchr(p, 0, kNameField) == nullptr) {
      Fail(kName, at);
      return {};
    }
    pos_ += kNameField;
    return std::string(p);
  }

 private:
  enum Failure { kNone, kShort, kName };

  bool Need(size_t n) {
    if (Failed()) return false;
    // pos_ never exceeds size_, so the subtraction cannot wrap, while pos_ + n could. With size_
    // 10 and pos_ 9 one byte is left, and a word fails at offset 9.
    if (size_ - pos_ < n) {
      Fail(kShort, pos_);
      return false;
    }
    return true;
  }
  void Fail(Failure f, size_t at) {
    if (Failed()) return;
    failed_ = f;
    failOffset_ = at;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  Failure failed_ = kNone;
  size_t failOffset_ = 0;
};

void ReadRect(Reader& r, LayoutWidget& w) {
  w.x = r.Word();
  w.y = r.Word();
  w.width = r.Word();
  w.height = r.Word();
}

void ReadEdit(Reader& r, LayoutWidget& w) {
  ReadRect(r, w);
  w.maxLength = r.UWord();
  w.text = r.Bytes(w.maxLength);
  w.resourceName = r.Name();
  w.colour = r.LowByte();
  w.alignment = r.LowByte();
  w.backgroundName = r.Name();
  if (w.type == LT_EDIT_BOX) {
    w.kind = 2;
    w.areaX = r.Word();
    w.areaY = r.Word();
    w.areaWidth = r.Word();
    w.areaHeight = r.Word();
    w.maxLines = r.Word();
    w.keepText = r.Word();
  } else {
    w.kind = w.type == LT_EDIT_LINE ? 1 : 3;
    w.areaX = w.x;
    w.areaY = w.y;
    w.areaWidth = w.width;
    w.areaHeight = w.height;
    w.maxLines = 1;
    w.keepText = w.type == LT_EDIT_LINE ? 0 : 1;
  }
  w.backgroundSprite = r.Word();
  w.id = r.Word();
  r.Word();  // the style stored is not used: an edit field always owns its text
  w.style = 0x4000;
}

// Reads the record after a known type word; false for a type word the reader does not know.
bool ReadRecord(Reader& r, uint16_t type, LayoutWidget& w) {
  w.type = type;
  switch (type) {
    case LT_PICTURE:
      ReadRect(r, w);
      w.id = r.Word();
      w.style = r.Word();
      // The style just read decides what follows: a 13-byte name or a colour word.
      if (w.style == 0x800) w.resourceName = r.Name();
      else w.colour = r.LowByte();
      return true;
    case LT_BUTTON:
      ReadRect(r, w);
      w.resourceName = r.Name();
      w.normalSprite = r.Word();
      w.pressedSprite = r.Word();
      w.closesWindow = r.Word();
      w.hotKey = r.Word();
      w.id = r.Word();
      w.style = r.Word();
      return true;
    case LT_LABEL: {
      ReadRect(r, w);
      uint16_t n = r.UWord();
      w.text = r.Bytes(n);
      w.resourceName = r.Name();
      w.colour = r.LowByte();
      w.alignment = r.LowByte();
      w.id = r.Word();
      w.style = r.Word();
      return true;
    }
    case LT_SPRITE:
      ReadRect(r, w);
      w.resourceName = r.Name();
      w.sprite = r.Word();
      w.mirror = r.LowByte();
      w.id = r.Word();
      w.style = r.Word();
      w.colour = r.LowByte();
      return true;
    case LT_HOT_AREA:
    case LT_SHADE:
      ReadRect(r, w);
      w.id = r.Word();
      w.style = r.Word();
      return true;
    case LT_EDIT_LINE:
    case LT_EDIT_BOX:
    case LT_EDIT_KEEP:
      ReadEdit(r, w);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ParseLayout(const uint8_t* data, size_t size, const char* entryName, Layout& out,
                 std::string& error) {
  out = Layout{};
  error.clear();
  Reader r(data, size);
  out.width = r.Word();
  out.height = r.Word();
  out.flags = r.UWord();
  while (!r.Failed()) {
    uint16_t type = r.UWord();
    // A failed read also gives 0, the value of LT_END; the test after the loop tells the two
    // apart.
    if (r.Failed() || type == LT_END) break;
    LayoutWidget w;
    // A record cut off midway has zeros in its remaining fields, so it is not added.
    if (ReadRecord(r, type, w) && !r.Failed()) out.widgets.push_back(std::move(w));
  }
  if (!r.Failed()) return true;

  const char* what = r.NameUnterminated() ? "имя ресурса без завершающего нуля"_cp
                                          : "запись выходит за конец описания"_cp;
  error = lang::Format(200, "Ошибка в описании окна %s: %s (смещение %zu)."_cp, entryName ? entryName : "?",
                       lang::Text(what), r.FailOffset());
  out.widgets.clear();
  return false;
}

}  // namespace ui
