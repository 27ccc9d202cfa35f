#include "render_png.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

#include "core/durable_file.h"
#include "map_art.h"

namespace {

// A map picture is a few million pixels of repeated tiles. Its rows are deflated in pieces side by
// side, each piece at zlib's fastest level (which finds most of the repeats: the file comes out
// about a fifth larger than at the default level, in a third of the time) and ended on a byte
// boundary with a sync flush, so the pieces one after the other are one zlib stream. Rows are
// not filtered: filters do not help palette pictures.
constexpr int kLevel = 1;
constexpr int kMostPieces = 8;
constexpr int kRowsAPiece = 256;  // pictures smaller than this take one piece

struct Piece {
  int first = 0, last = 0;  // rows
  std::vector<uint8_t> out;
  uLong adler = 0;
  size_t rawBytes = 0;
  bool ok = false;
};

// Each row goes in as its filter byte 0 and its pixels.
void Deflate(const IndexPicture& picture, bool finalPiece, Piece& piece) {
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  const size_t w = static_cast<size_t>(picture.width);
  piece.rawBytes = (w + 1) * static_cast<size_t>(piece.last - piece.first);
  piece.out.resize(deflateBound(&z, piece.rawBytes) + 64);
  piece.adler = adler32(0, nullptr, 0);
  std::vector<uint8_t> row(w + 1, 0);
  z.next_out = piece.out.data();
  z.avail_out = static_cast<uInt>(piece.out.size());
  bool ok = true;
  for (int y = piece.first; y < piece.last && ok; ++y) {
    std::memcpy(row.data() + 1, picture.pixels.data() + static_cast<size_t>(y) * w, w);
    piece.adler = adler32(piece.adler, row.data(), static_cast<uInt>(row.size()));
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const bool lastRow = y + 1 == piece.last;
    const int flush = lastRow ? (finalPiece ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
    for (;;) {
      if (z.avail_out == 0) {
        const size_t used = piece.out.size();
        piece.out.resize(used * 2);
        z.next_out = piece.out.data() + used;
        z.avail_out = static_cast<uInt>(piece.out.size() - used);
      }
      const int result = deflate(&z, flush);
      if (result == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      if (flush == Z_FINISH ? result == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0)) break;
    }
  }
  piece.out.resize(piece.out.size() - z.avail_out);
  deflateEnd(&z);
  piece.ok = ok;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(out.size() - at))));
}

// The whole file, or false when zlib failed.
bool EncodePng(const IndexPicture& picture, const std::array<uint8_t, 768>& palette, std::vector<uint8_t>& file) {
  const int height = picture.height;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const int count = std::clamp(std::min<int>(static_cast<int>(threads), height / kRowsAPiece), 1, kMostPieces);
  std::vector<Piece> pieces(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    pieces[i].first = static_cast<int>(static_cast<int64_t>(height) * i / count);
    pieces[i].last = static_cast<int>(static_cast<int64_t>(height) * (i + 1) / count);
  }
  {
    std::vector<std::thread> helpers;
    for (int i = 1; i < count; ++i)
      helpers.emplace_back([&picture, &pieces, i, count] { Deflate(picture, i + 1 == count, pieces[i]); });
    Deflate(picture, count == 1, pieces[0]);
    for (std::thread& t : helpers) t.join();
  }
  std::vector<uint8_t> idat = {0x78, 0x01};  // deflate, 32 KB window, fastest level
  uLong adler = adler32(0, nullptr, 0);
  for (const Piece& p : pieces) {
    if (!p.ok) return false;
    idat.insert(idat.end(), p.out.begin(), p.out.end());
    adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(p.rawBytes));
  }
  Put32(idat, static_cast<uint32_t>(adler));

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.assign(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(picture.width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filters, no interlace
  Chunk(file, "IHDR", header);
  uint8_t colours[768];
  for (int i = 0; i < 768; ++i) colours[i] = WideComponent(palette[i]);
  Chunk(file, "PLTE", colours);
  Chunk(file, "IDAT", idat);
  Chunk(file, "IEND", {});
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, const IndexPicture& picture,
                     const std::array<uint8_t, 768>& palette, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = "empty picture";
    return false;
  }
  // Encoded in memory, then written beside the target and renamed over it, so a failed write
  // leaves an older picture alone.
  std::vector<uint8_t> file;
  if (!EncodePng(picture, palette, file)) {
    error = "the picture could not be compressed";
    return false;
  }
  std::string why;
  bool ok = WriteFileDurably(path, std::span<const uint8_t>(file.data(), file.size()), &why);
  if (!ok) {
    // The caller names the file; the reason is what is left after "cannot write PATH: ".
    const std::string prefix = "cannot write " + path + ": ";
    error = why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why;
  }
  return ok;
}
