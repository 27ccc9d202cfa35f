// A font and its glyph set of any bytes, and any text: loading them and measuring, wrapping and
// drawing the text never leaves the entries or the frame buffer; damage ends with a message.
//
// Input: 2 bytes line height, 2 bytes glyph offset, 2 bytes glyph set length n, n bytes of glyph
// set entry, then the text.
#include <string>

#include "archive_fuzz_support.h"
#include "base/res/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  int16_t lineHeight = static_cast<int16_t>(data[0] | data[1] << 8);
  int16_t glyphOffset = static_cast<int16_t>(data[2] | data[3] << 8);
  size_t n = std::min<size_t>(data[4] | data[5] << 8, size - 6);
  archive::Writer w;
  w.Add("f.fnt", archive::EncodeFont(lineHeight, glyphOffset, "g.icn"));
  w.Add("g.icn", archive::Bytes(data + 6, data + 6 + n));
  archive::Bytes bytes = w.Build();
  std::string text(reinterpret_cast<const char*>(data + 6 + n), size - 6 - n);
  text = text.c_str();  // the text ends at its first zero, as every program text does

  fuzzing::Run([&](ResMgr& r) {
    r.OpenArchiveBytes(bytes.data(), bytes.size());
    Font* font = r.GetFont("f.fnt");
    font->TextWidth(text.c_str());
    for (int box : {-5, 0, 1, 40, fuzzing::kFrameWidth - 1}) font->CountLines(text.c_str(), box);
    font->DrawText(text.c_str(), 3, 5, 1);
    font->DrawText(text.c_str(), fuzzing::kFrameWidth - 20, fuzzing::kFrameHeight - 10, 200);
    for (int align = 0; align < 4; ++align)
      font->DrawTextWrapped(text.c_str(), 10, 10, 200, 300, 4, align);
    font->DrawTextWrapped(text.c_str(), 0, 0, 3, fuzzing::kFrameHeight, 4, 1);
    r.Release(font);
  });
  return 0;
}
