// Every catalogue record, byte for byte, against the object table as it is written down: the
// scenery rows verbatim, and the family rules for the mountains, trees, towns, mines, resources,
// monsters and artifacts.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/catalogue/catalogue.h"

namespace {

// Expected values of one record, encoded straight into the 45-byte form by byte offset.
struct Expected {
  std::string name;
  // Masks hold one bit per footprint cell, bit 0 for cell 0. Whatever a rule leaves unset stays 0
  // and is compared as 0, so a stray value in the catalogue shows up too.
  int group = 0, cls = 0, chance = 0, terrain = 0, occupied = 0, upper = 0, mark = 0, animated = 0;
  int attachCells = 0, attachSprite = 0, attachFlags = 0, action = 0, type = 0;
  // Order is free, since the encoder places each sprite by its cell number. Cells run from 0 to
  // 15.
  std::vector<std::pair<int, int>> cells;  // cell, sprite
};

// The offsets are written out here instead of going through EncodeObjectRecord, so that a mistake
// in that function's layout can't appear on both sides of the comparison and cancel out.
ObjectRecordBytes Bytes(const Expected& e) {
  ObjectRecordBytes b{};
  // Short names are filled with spaces up to eight characters; the zero in byte 8 then ends the
  // string.
  for (int i = 0; i < 8; ++i) b[i] = i < static_cast<int>(e.name.size()) ? e.name[i] : ' ';
  b[8] = 0;
  // Low byte first: 0x18E3 is stored as E3 18.
  auto put16 = [&](int at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  b[9] = static_cast<uint8_t>(e.group);
  b[10] = static_cast<uint8_t>(e.cls);
  put16(11, e.chance);
  // The occupied mask lies between chance and terrain, so the offsets don't follow the order of
  // the fields in Expected.
  put16(13, e.occupied);
  b[15] = static_cast<uint8_t>(e.terrain);
  put16(16, e.upper);
  put16(18, e.mark);
  put16(20, e.animated);
  put16(22, e.attachCells);
  b[24] = static_cast<uint8_t>(e.attachSprite);
  b[25] = static_cast<uint8_t>(e.attachFlags);
  put16(26, e.action);
  b[28] = static_cast<uint8_t>(e.type);
  // 255 marks a cell without a sprite. Zero can't serve for that, because sprite 0 is a real one:
  // mon-00 draws it in cell 0.
  for (int i = 29; i < 45; ++i) b[i] = 255;
  // Cell 15 lands on byte 44, the last of the record; a higher cell would write past the end.
  for (auto [cell, sprite] : e.cells) b[29 + cell] = static_cast<uint8_t>(sprite);
  return b;
}

// Reads "cell:number" pairs separated by spaces, both decimal: "0:7 1:8" gives {0, 7} and {1, 8}.
// The second number is a sprite in the table rows but an offset from a first sprite in kShapes.
std::vector<std::pair<int, int>> Cells(const std::string& text) {
  std::vector<std::pair<int, int>> out;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    auto colon = pair.find(':');
    out.emplace_back(std::stoi(pair.substr(0, colon)), std::stoi(pair.substr(colon + 1)));
  }
  return out;
}

// Records are compared as text so that a failed check prints both byte rows and the differing byte
// can be found by its position.
std::string Hex(const ObjectRecordBytes& b) {
  std::string s;
  // Two digits, a space and the terminating zero.
  char buf[4];
  for (uint8_t v : b) {
    std::snprintf(buf, sizeof buf, "%02X ", v);
    s += buf;
  }
  return s;
}

// Records 180..294 exactly as the object table lists them.
const char* kSceneryRows = R"rows(
| 180 | `buoy` | 0 | 0x01 | 8 | 0x0001 | - | - | 0x0001 | 0x0001 | 0x03 | 0:7 |
| 181 | `rock-00` | 0 | 0x01 | 15 | 0x00E7 | 0x00E0 | - | - | - | 0x31 | 0:2 1:3 2:72 5:4 6:5 7:73 |
| 182 | `rock-01` | 0 | 0x01 | 50 | 0x0003 | - | - | - | - | 0x31 | 0:0 1:70 |
| 183 | `rock-02` | 0 | 0x01 | 50 | 0x0003 | - | - | - | - | 0x31 | 0:1 1:71 |
| 184 | `shipwrek` | 0 | 0x01 | - | 0x0023 | 0x0020 | - | 0x0021 | 0x0003 | 0x23 | 0:14 1:6 5:21 |
| 185 | `whrlpool` | 0 | 0x01 | - | 0x00E7 | - | - | 0x00E7 | 0x00E0 | 0x2C | 0:28 1:35 2:42 5:49 6:56 7:63 |
| 186 | `bsign` | 1 | 0x02 | - | 0x0001 | - | - | - | 0x0001 | 0x02 | 0:10 |
| 187 | `crack-00` | 1 | 0x02 | 30 | 0x0001 | - | - | - | - | 0x32 | 0:0 |
| 188 | `crack-01` | 1 | 0x02 | 30 | 0x0001 | - | - | - | - | 0x32 | 0:1 |
| 189 | `faeriemd` | 1 | 0x02 | 8 | 0x0003 | - | - | - | 0x0003 | 0x07 | 0:122 1:123 |
| 190 | `flowr-00` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:2 |
| 191 | `flowr-01` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:3 |
| 192 | `gazebo` | 1 | 0x02 | 4 | 0x0001 | - | - | - | 0x0001 | 0x0A | 0:11 |
| 193 | `house-00` | 1 | 0x02 | 5 | 0x0001 | - | - | - | 0x0001 | 0x0D | 0:12 |
| 194 | `house-01` | 1 | 0x02 | 5 | 0x0001 | - | - | - | 0x0001 | 0x0E | 0:13 |
| 195 | `house-02` | 1 | 0x02 | 5 | 0x0001 | - | - | - | 0x0001 | 0x0F | 0:14 |
| 196 | `lake-00` | 1 | 0x02 | 20 | 0x03FF | - | 0x03E0 | 0x03FF | - | 0x31 | 0:52 1:59 2:66 3:73 4:80 5:87 6:94 7:101 8:108 9:115 |
| 197 | `lake-01` | 1 | 0x02 | 20 | 0x000F | - | - | 0x000E | - | 0x31 | 0:30 1:31 2:38 3:45 |
| 198 | `lgshrine` | 1 | 0x02 | 2 | 0x00E7 | 0x00E0 | - | 0x0002 | 0x0002 | 0x21 | 0:21 1:23 2:22 5:18 6:19 7:20 |
| 199 | `mound-00` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:4 |
| 200 | `mound-01` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:5 |
| 201 | `obelisk1` | 1 | 0x02 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:15 |
| 202 | `outcrop` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:6 |
| 203 | `rocks-00` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:7 |
| 204 | `rocks-01` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:8 |
| 205 | `rocks-02` | 1 | 0x02 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:9 |
| 206 | `rosebush` | 1 | 0x02 | 20 | 0x0001 | - | - | - | - | 0x1E | 0:16 |
| 207 | `smshrine` | 1 | 0x02 | 4 | 0x0001 | - | - | - | 0x0001 | 0x22 | 0:17 |
| 208 | `bsign` | 2 | 0x04 | - | 0x0001 | - | - | - | 0x0001 | 0x02 | 0:3 |
| 209 | `fire` | 2 | 0x04 | - | 0x0001 | - | - | 0x0001 | 0x0001 | 0x08 | 0:15 |
| 210 | `house-00` | 2 | 0x04 | 8 | 0x0001 | - | - | - | 0x0001 | 0x10 | 0:5 |
| 211 | `house-01` | 2 | 0x04 | 8 | 0x0021 | 0x0020 | - | 0x0021 | 0x0001 | 0x11 | 0:22 5:29 |
| 212 | `lake-00` | 2 | 0x04 | 20 | 0x0003 | - | - | - | - | 0x31 | 0:8 1:9 |
| 213 | `lake-01` | 2 | 0x04 | 20 | 0x0003 | - | - | - | - | 0x31 | 0:10 1:11 |
| 214 | `lake-02` | 2 | 0x04 | 20 | 0x000F | - | - | - | - | 0x31 | 0:12 1:13 2:14 3:36 |
| 215 | `obelisk2` | 2 | 0x04 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:6 |
| 216 | `outcrop` | 2 | 0x04 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:0 |
| 217 | `rocks-00` | 2 | 0x04 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:1 |
| 218 | `rocks-01` | 2 | 0x04 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:2 |
| 219 | `stgate` | 2 | 0x04 | - | 0x0001 | - | - | - | 0x0001 | 0x29 | 0:7 |
| 220 | `bramble` | 3 | 0x08 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:0 |
| 221 | `cavehead` | 3 | 0x08 | 4 | 0x0063 | 0x0060 | - | - | 0x0001 | 0x05 | 0:9 1:10 5:11 6:12 |
| 222 | `faeriemd` | 3 | 0x08 | 8 | 0x0003 | - | - | - | 0x0003 | 0x07 | 0:13 1:14 |
| 223 | `grasclmp` | 3 | 0x08 | 50 | 0x0001 | - | - | - | - | 0x31 | 0:4 |
| 224 | `grndplnt` | 3 | 0x08 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:1 |
| 225 | `lake-00` | 3 | 0x08 | 20 | 0x3FFF | - | - | - | - | 0x32 | 0:15 1:16 2:17 3:18 4:19 5:20 6:21 7:22 8:23 9:24 10:25 11:26 12:27 13:28 |
| 226 | `lake-01` | 3 | 0x08 | 20 | 0x00E7 | - | - | - | - | 0x32 | 0:29 1:30 2:31 5:32 6:33 7:34 |
| 227 | `lake-02` | 3 | 0x08 | 20 | 0x0001 | - | - | - | - | 0x32 | 0:5 |
| 228 | `obelisk3` | 3 | 0x08 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:7 |
| 229 | `smshrine` | 3 | 0x08 | 8 | 0x0001 | - | - | - | 0x0001 | 0x22 | 0:8 |
| 230 | `swmpgras` | 3 | 0x08 | 50 | 0x0003 | - | - | - | - | 0x32 | 0:2 1:3 |
| 231 | `cavehead` | 4 | 0x10 | 4 | 0x0063 | 0x0060 | - | - | 0x0001 | 0x05 | 0:13 1:14 5:15 6:16 |
| 232 | `crack-00` | 4 | 0x10 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:0 |
| 233 | `fissure1` | 4 | 0x10 | 50 | 0x00E7 | - | - | - | - | 0x32 | 0:1 1:2 2:3 5:4 6:5 7:6 |
| 234 | `fissure2` | 4 | 0x10 | 50 | 0x0063 | - | - | - | - | 0x32 | 0:7 1:8 5:9 6:10 |
| 235 | `lake-00` | 4 | 0x10 | 30 | 0x00E7 | - | 0x00E0 | - | - | 0x31 | 0:17 1:18 2:19 5:20 6:21 7:22 |
| 236 | `lake-01` | 4 | 0x10 | 30 | 0x0003 | - | 0x0060 | - | - | 0x31 | 0:23 1:24 |
| 237 | `lake-02` | 4 | 0x10 | 30 | 0x0001 | - | - | - | - | 0x31 | 0:11 |
| 238 | `obelisk4` | 4 | 0x10 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:12 |
| 239 | `vent` | 4 | 0x10 | 30 | 0x0021 | 0x0020 | - | 0x0021 | - | 0x31 | 0:39 5:46 |
| 240 | `vflow` | 4 | 0x10 | 30 | 0x00E7 | 0x00E0 | - | 0x0046 | - | 0x31 | 0:27 1:53 2:67 5:28 6:60 7:29 |
| 241 | `vglow` | 4 | 0x10 | 40 | 0x0CE6 | - | 0x0CC0 | 0x0800 | - | 0x31 | 1:30 2:31 5:32 6:33 7:34 10:35 11:74 |
| 242 | `vsmoke` | 4 | 0x10 | 40 | 0x00E6 | 0x0080 | 0x0060 | 0x0084 | - | 0x31 | 1:36 2:81 5:37 6:38 7:88 |
| 243 | `bsign` | 5 | 0x20 | - | 0x0001 | - | - | - | 0x0001 | 0x02 | 0:3 |
| 244 | `cavehead` | 5 | 0x20 | 4 | 0x0063 | 0x0060 | - | - | 0x0001 | 0x05 | 0:8 1:9 5:10 6:11 |
| 245 | `deadguy` | 5 | 0x20 | 8 | 0x0003 | - | - | - | 0x0002 | 0x04 | 0:5 1:30 |
| 246 | `dune-00` | 5 | 0x20 | 50 | 0x0003 | - | - | - | - | 0x31 | 0:0 1:1 |
| 247 | `dune-01` | 5 | 0x20 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:2 |
| 248 | `oasis` | 5 | 0x20 | 10 | 0x00CF | 0x00C0 | - | - | 0x0006 | 0x1C | 0:12 1:13 2:14 3:15 6:31 7:32 |
| 249 | `obelisk5` | 5 | 0x20 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:6 |
| 250 | `sandpit` | 5 | 0x20 | 50 | 0x0007 | - | - | - | 0x0002 | 0x1F | 0:16 1:17 2:33 |
| 251 | `tent` | 5 | 0x20 | 8 | 0x00E7 | 0x00E0 | - | - | 0x0002 | 0x27 | 0:18 1:19 2:20 5:34 6:21 7:22 |
| 252 | `dtgate` | 5 | 0x20 | - | 0x0001 | - | - | - | 0x0001 | 0x29 | 0:7 |
| 253 | `crack-00` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:0 |
| 254 | `crack-01` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:1 |
| 255 | `faeriemd` | 6 | 0x40 | 4 | 0x0003 | - | - | - | 0x0003 | 0x07 | 0:15 1:16 |
| 256 | `flowr-00` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:2 |
| 257 | `flowr-01` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:3 |
| 258 | `flowr-02` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:4 |
| 259 | `gazebo` | 6 | 0x40 | 4 | 0x0001 | - | - | - | 0x0001 | 0x0A | 0:11 |
| 260 | `lake-00` | 6 | 0x40 | 20 | 0x03FF | - | 0x03E0 | - | - | 0x31 | 0:19 1:20 2:21 3:22 4:23 5:24 6:25 7:26 8:27 9:28 |
| 261 | `lake-01` | 6 | 0x40 | 20 | 0x0003 | - | - | - | - | 0x31 | 0:17 1:18 |
| 262 | `lgshrine` | 6 | 0x40 | 4 | 0x00E7 | 0x00E0 | - | 0x0002 | 0x0002 | 0x21 | 0:32 1:34 2:33 5:29 6:30 7:31 |
| 263 | `mound-00` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:5 |
| 264 | `mound-01` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:6 |
| 265 | `obelisk6` | 6 | 0x40 | - | 0x0001 | - | - | - | 0x0001 | 0x1B | 0:12 |
| 266 | `outcrop` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:7 |
| 267 | `rocks-00` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:8 |
| 268 | `rocks-01` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:9 |
| 269 | `rocks-02` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x32 | 0:10 |
| 270 | `rosebush` | 6 | 0x40 | 50 | 0x0001 | - | - | - | - | 0x1E | 0:13 |
| 271 | `smshrine` | 6 | 0x40 | 4 | 0x0001 | - | - | - | 0x0001 | 0x22 | 0:14 |
| 272 | `bigoak` | 7 | 0x0A | 15 | 0x0063 | 0x0060 | - | - | - | 0x2E | 0:8 1:9 5:10 6:11 |
| 273 | `bsign` | 7 | 0x48 | - | 0x0001 | - | - | - | 0x0001 | 0x02 | 0:0 |
| 274 | `chest` (class 4) | 7 | 0x7E | - | 0x0001 | - | - | - | 0x0001 | 0x06 | 0:3 |
| 275 | `firemult` (class 4) | 7 | 0x7E | - | 0x0001 | - | - | 0x0001 | 0x0001 | 0x08 | 0:42 |
| 276 | `fountain` | 7 | 0x4E | 8 | 0x0001 | - | - | 0x0001 | 0x0001 | 0x09 | 0:49 |
| 277 | `grave` | 7 | 0x4A | 8 | 0x0007 | - | - | - | 0x0002 | 0x0C | 0:12 1:13 2:14 |
| 278 | `hole` | 7 | 0x4A | - | 0x0001 | - | - | - | - | 0x31 | 0:1 |
| 279 | `lamp` (class 4) | 7 | 0x7E | - | 0x0001 | - | - | - | 0x0001 | 0x0B | 0:4 |
| 280 | `mill` | 7 | 0x42 | 1 | 0x18E7 | 0x1800 | 0x0060 | 0x0063 | 0x0080 | 0x18 | 0:63 1:70 2:33 5:77 6:84 7:34 11:35 12:36 |
| 281 | `statue` | 7 | 0x4A | 2 | 0x0021 | 0x0020 | - | - | 0x0001 | 0x24 | 0:31 5:32 |
| 282 | `stream-0` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:147 |
| 283 | `stream-1` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:148 |
| 284 | `stream-2` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:149 |
| 285 | `stream-3` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:150 |
| 286 | `stream-4` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:151 |
| 287 | `stream-5` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:152 |
| 288 | `stream-6` | 7 | 0x7E | - | 0x0001 | - | - | - | - | 0x32 | 0:153 |
| 289 | `stream-7` | 7 | 0x7F | - | 0x1CE2 | - | - | - | - | 0x32 | 1:154 5:155 6:156 7:157 10:158 11:159 12:160 |
| 290 | `stream-8` | 7 | 0x7F | - | 0x08E7 | - | - | - | - | 0x32 | 0:161 1:162 2:163 5:164 6:165 7:166 11:167 |
| 291 | `stump` | 7 | 0x4A | 20 | 0x0001 | - | - | - | - | 0x25 | 0:5 |
| 292 | `xtgate` | 7 | 0x5A | - | 0x0001 | - | - | - | 0x0001 | 0x29 | 0:6 |
| 293 | `wagon` | 7 | 0x7E | 2 | 0x00E7 | 0x0020 | 0x00C0 | 0x0002 | 0x0007 | 0x2A | 0:37 1:56 2:38 5:39 6:40 7:41 |
| 294 | `windmill` | 7 | 0x42 | 1 | 0x0063 | 0x0060 | - | 0x0063 | 0x0002 | 0x2D | 0:91 1:98 5:105 6:112 |
)rows";

// A dash in the table stands for 0. Base 0 lets one function read both notations used in the rows:
// "0x00E7" gives 231 and "50" gives 50. A decimal number must not start with a zero, or it would
// be read as octal.
int Field(const std::string& s) { return s == "-" ? 0 : static_cast<int>(std::stol(s, nullptr, 0)); }

std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(' ');
  auto b = s.find_last_not_of(' ');
  // A blank column has no first character to cut from, so it is answered separately.
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Turns the table text into numbered expectations. The columns are, from 0: record number, name,
// group, terrain, chance, occupied, upper, mark, animated, action, type and cells. The table has
// no column for the attach fields, so these stay 0 for all scenery.
std::vector<std::pair<int, Expected>> SceneryExpectations() {
  std::vector<std::pair<int, Expected>> out;
  std::istringstream in(kSceneryRows);
  std::string line;
  while (std::getline(in, line)) {
    // The raw string begins with a line break, which makes its first line empty.
    if (line.empty()) continue;
    std::vector<std::string> cols;
    // Dropping the leading bar makes the record number column 0; otherwise an empty column would
    // come first and shift the rest by one.
    std::istringstream row(line.substr(1));
    std::string col;
    while (std::getline(row, col, '|')) cols.push_back(Trim(col));
    Expected e;
    const std::string& name = cols[1];
    // Takes what stands between the backquotes. For chest the closing one is at position 6, so
    // five characters are copied from position 1 and the class note behind it is left out.
    e.name = name.substr(1, name.find('`', 1) - 1);
    // The searched text is seven characters long, so the class digit follows at c + 7. A single
    // digit is read; rows without the note keep class 0.
    if (auto c = name.find("(class "); c != std::string::npos) e.cls = name[c + 7] - '0';
    e.group = Field(cols[2]);
    e.terrain = Field(cols[3]);
    e.chance = Field(cols[4]);
    e.occupied = Field(cols[5]);
    e.upper = Field(cols[6]);
    e.mark = Field(cols[7]);
    e.animated = Field(cols[8]);
    e.action = Field(cols[9]);
    e.type = Field(cols[10]);
    e.cells = Cells(cols[11]);
    // The number written in the row is kept beside the record, so the test can tell a missing or
    // misplaced row from a wrong value.
    out.emplace_back(Field(cols[0]), e);
  }
  return out;
}

// The family rules, records 0..179.
struct Shape {
  int occupied, upper, mark;
  // The offsets k run through the picture from its top row down, left to right in each row. The
  // first shape uses 0 to 6 and the second 7 to 10, so the two share one run of 11 sprites; the
  // third and fourth share another in the same way.
  const char* cells;  // cell:k, the cell drawing first sprite + k
};
// The last two shapes are the first two mirrored in a block three columns wide: cells 0 and 1
// become 2 and 1, cells 11 and 12 become 11 and 10. The occupied mask has exactly the bits of the
// cells listed: 0x00C3 is cells 0, 1, 6 and 7.
const Shape kShapes[4] = {
    {0x18E3, 0x1820, 0x0040, "11:0 12:1 5:2 6:3 7:4 0:5 1:6"},
    {0x00C3, 0x00C0, 0, "6:7 7:8 0:9 1:10"},
    {0x0CE6, 0x0C80, 0x0040, "10:0 11:1 5:2 6:3 7:4 1:5 2:6"},
    {0x0066, 0x0060, 0, "5:7 6:8 1:9 2:10"},
};

// Builds one large mountain or tree piece. Class, chance and action stay 0. The parameter first is
// where the 11-sprite run starts, not the piece's own first sprite: the second shape with first =
// 0 begins at sprite 7.
Expected Piece(std::string name, int group, int terrain, int type, int shape, int first) {
  Expected e;
  e.name = std::move(name);
  e.group = group;
  e.terrain = terrain;
  e.type = type;
  e.occupied = kShapes[shape].occupied;
  e.upper = kShapes[shape].upper;
  e.mark = kShapes[shape].mark;
  for (auto [cell, k] : Cells(kShapes[shape].cells)) e.cells.emplace_back(cell, first + k);
  return e;
}

// A one-cell object whose only cell is also its action cell. Terrain 0x7E allows terrains 1 to 6.
Expected Single(std::string name, int group, int cls, int type, int sprite) {
  Expected e;
  e.name = std::move(name);
  e.group = group;
  e.cls = cls;
  e.terrain = 0x7E;
  e.occupied = 1;
  e.action = 1;
  e.type = type;
  e.cells = {{0, sprite}};
  return e;
}

// Pads the number to two digits, as the table's names have it: "mon-" and 7 give "mon-07".
std::string Two(const char* stem, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", stem, n);
  return buf;
}

// Position in the returned list is the record index, so the blocks below must stay in table order;
// a record added or moved in one of them shifts all that follow. The list ends at 179, where the
// scenery rows take over.
std::vector<Expected> FamilyExpectations() {
  std::vector<Expected> out;
  // The base is the first of 22 sprites, 11 for the first two pieces and 11 for the other two. The
  // families stand in table order, not in order of their bases.
  struct Mtn { const char* stem; int terrain, base; };
  // The stem redmtn0 already holds a zero, so its pieces are redmtn00 to redmtn03, while the
  // others have one digit, as in neutmtn0.
  for (Mtn m : {Mtn{"neutmtn", 0xFE, 0}, {"bluemtn", 0x08, 88}, {"dsrtmtn", 0x20, 66},
                {"grasmtn", 0x02, 44}, {"redmtn0", 0x40, 22}, {"snowmtn", 0x04, 110}})
    for (int p = 0; p < 4; ++p)
      out.push_back(Piece(m.stem + std::to_string(p), 8, m.terrain, 0x34 + p, p,
                          p < 2 ? m.base : m.base + 11));
  // Here s is the start of the run for the first two shapes and t for the last two; -1 means that
  // the family has no large pieces. The chance applies to the one-cell trees alone: the large snow
  // pieces keep 0 while the small ones have 50.
  struct Tree { const char* stem; int terrain, t, s, chance; std::vector<int> singles; };
  for (const Tree& t : {Tree{"atmn-", 0xFE, 74, 85, 0, {96, 97}}, Tree{"pine-", 0xFE, 0, 11, 0, {22, 23}},
                        Tree{"dsrt-", 0x20, -1, -1, 30, {98, 99, 100}},
                        Tree{"snow-", 0x04, 24, 35, 50, {46, 47, 48, 49}},
                        Tree{"tree-", 0xFE, 50, 61, 0, {72, 73}}}) {
    // Numbers the one-cell trees. They go on at 04 after four large pieces, but start at 00 in the
    // dsrt family, which has none.
    int n = 0;
    if (t.t >= 0) {
      // The table lists 02 and 03 before 00 and 01. The shapes still run 0 to 3 and the types 0x38
      // to 0x3B, so only the names are out of step.
      out.push_back(Piece(Two(t.stem, 2), 9, t.terrain, 0x38, 0, t.s));
      out.push_back(Piece(Two(t.stem, 3), 9, t.terrain, 0x39, 1, t.s));
      out.push_back(Piece(Two(t.stem, 0), 9, t.terrain, 0x3A, 2, t.t));
      out.push_back(Piece(Two(t.stem, 1), 9, t.terrain, 0x3B, 3, t.t));
      n = 4;
    }
    for (int sprite : t.singles) {
      Expected e;
      e.name = Two(t.stem, n++);
      e.group = 9;
      e.terrain = t.terrain;
      e.chance = t.chance;
      e.occupied = 1;
      e.type = 0x3C;
      e.cells = {{0, sprite}};
      out.push_back(e);
    }
  }
  // A town takes 12 sprites from b on, four to a row with the top row first: cells 10 to 13, then
  // 5 to 8, then 0 to 3. The block's fifth column, cells 4, 9 and 14, stays free, which is why the
  // occupied mask is 0x3DEF and not 0x7FFF.
  auto town = [&](std::string name, int b, int type) {
    Expected e;
    e.name = std::move(name);
    e.group = 10;
    e.cls = 1;
    e.terrain = 0xFE;
    e.occupied = 0x3DEF;
    // The top row is the upper part and the middle row carries the mark.
    e.upper = 0x3C00;
    e.mark = 0x01E0;
    // Cell 2, in the bottom row, where sprite b + 10 is drawn.
    e.action = 0x0004;
    e.type = type;
    for (int i = 0; i < 4; ++i) {
      e.cells.emplace_back(10 + i, b + i);
      e.cells.emplace_back(5 + i, b + 4 + i);
      e.cells.emplace_back(i, b + 8 + i);
    }
    out.push_back(e);
  };
  for (int k = 0; k < 8; ++k) town(Two("town_", k), 12 * k, 0x28);
  // These two continue the runs of 12 after the eight numbered towns, but in reverse: xcast comes
  // first in the table with the later run.
  town("xcast", 108, 0x41);
  town("xtown", 96, 0x40);

  // The three masks share no terrain and together cover 1 to 6, so exactly one of these records
  // fits each of those terrains.
  const int alchTerrain[3] = {0x0E, 0x50, 0x20}, alchSprite[3] = {43, 35, 27};
  for (int k = 0; k < 3; ++k) {
    Expected e;
    e.name = Two("alch-", k);
    e.group = 11;
    e.terrain = alchTerrain[k];
    e.occupied = 0x0063;
    e.upper = 0x0060;
    e.animated = 0x0002;
    e.action = 0x0001;
    e.type = 0x01;
    // The lower two sprites depend on the terrain; the upper two, 25 and 26, are common to all
    // three.
    e.cells = {{0, alchSprite[k]}, {1, alchSprite[k] + 1}, {5, 25}, {6, 26}};
    out.push_back(e);
  }
  {
    Expected e;
    e.name = "bigkeep";
    e.group = 11;
    e.terrain = 0x6A;
    e.occupied = 0xB9CE;
    e.upper = 0xB800;
    e.mark = 0x01C0;
    e.action = 0x0008;
    e.type = 0x16;
    // Column 0 is empty in every row, and cell 15 is the single cell above the third row. It needs
    // the top bit of the masks, hence 0xB9CE and 0xB800.
    e.cells = Cells("1:58 2:59 3:60 6:55 7:56 8:57 11:52 12:53 13:54 15:51");
    out.push_back(e);
    // Without the reset litehous would inherit the mark mask of bigkeep, since it sets none
    // itself.
    e = {};
    e.name = "litehous";
    e.group = 11;
    e.terrain = 0x4A;
    e.occupied = 0x0047;
    e.upper = 0x0040;
    e.animated = 0x0044;
    e.action = 0x0004;
    e.type = 0x17;
    e.cells = Cells("0:68 1:69 2:70 6:77");
    out.push_back(e);
  }
  struct Mine { int terrain; const char* cells; };
  // One entry per mine number. The third covers two terrains, 3 and 4, the others one each. The
  // last three share the upper sprites 9 and 10 and differ in the lower row.
  const Mine mines[5] = {{0x02, "0:17 1:18 5:15 6:16"}, {0x04, "0:21 1:22 5:19 6:20"},
                         {0x18, "0:23 1:24 5:9 6:10"},  {0x20, "0:13 1:14 5:9 6:10"},
                         {0x40, "0:11 1:12 5:9 6:10"}};
  auto mine = [&](std::string name, const Mine& m) {
    Expected e;
    e.name = std::move(name);
    e.group = 11;
    e.terrain = m.terrain;
    e.occupied = 0x0063;
    e.upper = 0x0060;
    // Cell 1 takes the attached sprite. The plain mines name the cell too, but leave sprite and
    // flags at 0.
    e.attachCells = 0x0002;
    e.action = 0x0001;
    e.type = 0x19;
    e.cells = Cells(m.cells);
    return e;
  };
  for (int m = 0; m < 5; ++m) out.push_back(mine(Two("mine-", m), mines[m]));
  for (int m = 0; m < 5; ++m)
    for (int r = 0; r < 5; ++r) {
      // The first digit picks the mine, the second the attached sprite. nmine2d3 therefore has the
      // cells of mine-02 with sprite 3 attached, and its index is 73 + 2 * 5 + 3 = 86.
      Expected e = mine("nmine" + std::to_string(m) + "d" + std::to_string(r), mines[m]);
      e.attachSprite = r;
      e.attachFlags = 2;
      out.push_back(e);
    }
  // The names start at 02 but the sprites at 0, so rovr-02 draws sprite 0. These are the same five
  // numbers that the nmine records attach.
  for (int k = 0; k < 5; ++k) {
    Expected e = Single(Two("rovr-", k + 2), 11, 0, 0x33, k);
    e.attachFlags = 1;
    out.push_back(e);
  }
  for (int k = 0; k < 7; ++k) out.push_back(Single(Two("rsrc-", k), 11, 4, 0x1D, 61 + k));
  {
    Expected e;
    e.name = "sawmill";
    e.group = 11;
    e.terrain = 0x7E;
    e.occupied = 0x0063;
    e.upper = 0x0060;
    e.action = 0x0001;
    e.type = 0x20;
    e.cells = Cells("0:7 1:8 5:5 6:6");
    out.push_back(e);
  }
  out.push_back(Single("xrsrc", 11, 4, 0x3E, 84));
  // The types for mon-28 to mon-32. They aren't consecutive after the first, so they can't be
  // computed from n.
  const int randomTypes[5] = {0x3F, 0x43, 0x44, 0x45, 0x46};
  // Sprite and name share the number n. The type is 0x1A up to 27, comes from the list for 28 to
  // 32 and is 0x47 for 33: n = 30 gives randomTypes[2], 0x44. The range tests come before the
  // lookup and keep its index within 0 to 4.
  for (int n = 0; n <= 33; ++n)
    out.push_back(Single(Two("mon-", n), 12, 2, n < 28 ? 0x1A : n < 33 ? randomTypes[n - 28] : 0x47, n));
  // Artifact numbers begin at 4, so record 146 is art-04 and draws sprite 4. The xart record after
  // them takes the next free sprite, 37.
  for (int n = 4; n <= 36; ++n) out.push_back(Single(Two("art-", n), 13, 3, 0x30, n));
  out.push_back(Single("xart", 13, 3, 0x3D, 37));
  return out;
}

// A mismatch doesn't stop the test, so one run reports all the records that differ.
void ExpectRecord(int index, const Expected& e) {
  ObjectRecordBytes want = Bytes(e);
  ObjectRecordBytes got = EncodeObjectRecord(CatalogueRecord(index));
  EXPECT_EQ(Hex(got), Hex(want)) << "record " << index << " (" << e.name << ")";
}

}  // namespace

TEST(CatalogueRecords, FamilyRecordsFollowTheirRules) {
  std::vector<Expected> families = FamilyExpectations();
  // Must hold before the loop, which indexes the list without a check. A wrong count would also
  // mean that some records are compared with a neighbour's rule.
  ASSERT_EQ(families.size(), 180u);
  for (int i = 0; i < 180; ++i) ExpectRecord(i, families[static_cast<std::size_t>(i)]);
}

TEST(CatalogueRecords, SceneryRecordsMatchTheTableRowByRow) {
  auto rows = SceneryExpectations();
  // Records 180 to 294, both ends included.
  ASSERT_EQ(rows.size(), 115u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // A row left out or repeated ends the test here, before its values are held against the wrong
    // record: k = 6 must be the row numbered 186.
    ASSERT_EQ(rows[k].first, static_cast<int>(180 + k));
    ExpectRecord(rows[k].first, rows[k].second);
  }
}

// Values worked out by hand, independent of the rule tables above.
TEST(CatalogueRecords, WorkedExamples) {
  // Lists the drawn cells in rising order. A name that isn't found gives an empty string, so the
  // check fails with a readable difference and no null pointer is followed.
  auto sprites = [](const char* name) {
    const ObjectRecord* r = FindObjectRecord(name);
    std::string s;
    for (int c = 0; r && c < 16; ++c)
      if (r->Draws(c)) s += std::to_string(c) + ":" + std::to_string(r->sprites[c]) + " ";
    return s;
  };
  // The red family's base is 22 and the third piece starts 11 later, at 33: cells 10 and 11 get 33
  // and 34, cells 5 to 7 get 35 to 37, cells 1 and 2 get 38 and 39.
  EXPECT_EQ(sprites("redmtn02"), "1:38 2:39 5:35 6:36 7:37 10:33 11:34 ");
  // Town 3 starts at 12 * 3 = 36 in the top row; the bottom row starts 8 later, at 44.
  EXPECT_EQ(sprites("town_03"), "0:44 1:45 2:46 3:47 5:40 6:41 7:42 8:43 10:36 11:37 12:38 13:39 ");
  // Piece 02 is the first shape and takes the run at 11; piece 01 below is the fourth shape in the
  // run at 0, where its offsets start at 7.
  EXPECT_EQ(sprites("pine-02"), "0:16 1:17 5:13 6:14 7:15 11:11 12:12 ");
  EXPECT_EQ(sprites("pine-01"), "1:9 2:10 5:7 6:8 ");
  // Gate sprites tell castles from towns: odd town numbers are castles.
  const int gates[8] = {10, 22, 34, 46, 58, 70, 82, 94};
  // Record 53 is town_00. Cell 2 holds sprite 12 * k + 10, so town 3 gives 46.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(CatalogueRecord(53 + k).sprites[2], gates[k]) << k;
  // A full byte dump of one record: nmine2d3.
  EXPECT_EQ(Hex(EncodeObjectRecord(*FindObjectRecord("nmine2d3"))),
            "6E 6D 69 6E 65 32 64 33 00 0B 00 00 00 63 00 18 60 00 00 00 00 00 02 00 03 02 01 00 19 "
            "17 18 FF FF FF 09 0A FF FF FF FF FF FF FF FF FF ");
}

// Goes through the whole table and checks what must hold for any record, whatever its family.
TEST(CatalogueRecords, ByteFormRoundTripsAndNamesArePadded) {
  for (const ObjectRecord& r : Catalogue()) {
    ObjectRecordBytes b = EncodeObjectRecord(r);
    ObjectRecord back = DecodeObjectRecord(b.data());
    // Compares the bytes after a second encoding, so a field that decoding misplaces shows up as a
    // changed byte.
    EXPECT_EQ(Hex(EncodeObjectRecord(back)), Hex(b));
    EXPECT_EQ(r.name[8], 0);
    std::string padded(r.name, 8);
    // Name() has to be the stored name without its trailing spaces, and at most eight characters
    // long, or the count of spaces to add back would wrap round.
    EXPECT_EQ(padded, std::string(r.Name()) + std::string(8 - r.Name().size(), ' '));
    // A cell may belong to the upper part or to the mark, not to both. The mark may lie outside
    // the occupied cells, though: record 236 occupies 0x0003 and marks 0x0060.
    EXPECT_EQ(r.markMask & r.upperMask, 0) << r.Name();
    EXPECT_NE(r.occupiedMask, 0) << r.Name();
  }
}
