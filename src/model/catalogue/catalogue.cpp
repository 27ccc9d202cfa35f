/*
 * Builds the table of object templates in code on first use and answers lookups by index, by name
 * and by name prefix. Builder holds the one array being filled; BuildCatalogue calls the Add
 * functions in a fixed order and each appends its records, so a record's index is simply how many
 * were added before it. Catalogue keeps the finished table in a static, which the lookups read
 * without changing it. Inserting, dropping or reordering an addition shifts the indices after it
 * and can change which of several equally named records a search finds first.
 */
#include "model/catalogue/catalogue.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/object_type.h"

namespace {

// Footprint shapes shared by the mountain and tree pieces: which cells draw which sprite of the
// piece's range (first sprite + k for the k-th cell listed).
struct PieceShape {
  // Bit c of a mask stands for footprint cell c, five cells to a row from the bottom up: 0x18E3
  // has bits 0, 1, 5, 6, 7, 11 and 12. The cells listed below must be the same ones, as AddPiece
  // copies both without comparing them.
  uint16_t occupied;
  uint16_t upper;
  uint16_t mark;
  // Lets two shapes share one run of eleven sprites: the seven-cell shape takes 0..6 of it, the
  // four-cell one 7..10.
  int offset;           // the shape draws first sprite + offset + k
  // Top row first, the order in which the sprites are numbered. Only the first cellCount entries
  // count; the rest are zero and would otherwise read as cell 0.
  uint8_t cells[7];
  int cellCount;
};
// AddMountains and AddTrees pick a shape by its index here, so the order is fixed. Shapes 2 and 3
// are the mirror images of 0 and 1.
constexpr PieceShape kShapes[4] = {
    {0x18E3, 0x1820, 0x0040, 0, {11, 12, 5, 6, 7, 0, 1}, 7},
    {0x00C3, 0x00C0, 0x0000, 7, {6, 7, 0, 1}, 4},
    {0x0CE6, 0x0C80, 0x0040, 0, {10, 11, 5, 6, 7, 1, 2}, 7},
    {0x0066, 0x0060, 0x0000, 7, {5, 6, 1, 2}, 4},
};

// A scenery row: the cell:sprite pairs are written the way they read, "0:2 1:3 5:4".
struct SceneryRow {
  // At most eight characters, and not unique: bsign stands in records 186, 208, 243 and 273, of
  // which FindObject returns 186.
  const char* name;
  uint8_t group;
  uint8_t paletteClass;
  uint16_t scatterChance;
  uint8_t terrainMask;
  uint16_t occupied, upper, mark, animated, action;
  uint8_t objectType;
  // Cells left out keep kNoObjectSprite. An animated cell's sprite needs its frames directly
  // behind it, which is why whrlpool steps by seven: 28 is followed by frames 29..34, and the next
  // cell starts at 35.
  const char* sprites;
};

// Records 180..294.
constexpr SceneryRow kScenery[] = {
    {"buoy", 0, 0, 8, 0x01, 0x0001, 0, 0, 0x0001, 0x0001, 0x03, "0:7"},  // 180
    {"rock-00", 0, 0, 15, 0x01, 0x00E7, 0x00E0, 0, 0, 0, 0x31, "0:2 1:3 2:72 5:4 6:5 7:73"},  // 181
    {"rock-01", 0, 0, 50, 0x01, 0x0003, 0, 0, 0, 0, 0x31, "0:0 1:70"},  // 182
    {"rock-02", 0, 0, 50, 0x01, 0x0003, 0, 0, 0, 0, 0x31, "0:1 1:71"},  // 183
    {"shipwrek", 0, 0, 0, 0x01, 0x0023, 0x0020, 0, 0x0021, 0x0003, 0x23, "0:14 1:6 5:21"},  // 184
    {"whrlpool", 0, 0, 0, 0x01, 0x00E7, 0, 0, 0x00E7, 0x00E0, 0x2C, "0:28 1:35 2:42 5:49 6:56 7:63"},  // 185
    {"bsign", 1, 0, 0, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x02, "0:10"},  // 186
    {"crack-00", 1, 0, 30, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:0"},  // 187
    {"crack-01", 1, 0, 30, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:1"},  // 188
    {"faeriemd", 1, 0, 8, 0x02, 0x0003, 0, 0, 0, 0x0003, 0x07, "0:122 1:123"},  // 189
    {"flowr-00", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:2"},  // 190
    {"flowr-01", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:3"},  // 191
    {"gazebo", 1, 0, 4, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x0A, "0:11"},  // 192
    {"house-00", 1, 0, 5, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x0D, "0:12"},  // 193
    {"house-01", 1, 0, 5, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x0E, "0:13"},  // 194
    {"house-02", 1, 0, 5, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x0F, "0:14"},  // 195
    {"lake-00", 1, 0, 20, 0x02, 0x03FF, 0, 0x03E0, 0x03FF, 0, 0x31, "0:52 1:59 2:66 3:73 4:80 5:87 6:94 7:101 8:108 9:115"},  // 196
    {"lake-01", 1, 0, 20, 0x02, 0x000F, 0, 0, 0x000E, 0, 0x31, "0:30 1:31 2:38 3:45"},  // 197
    {"lgshrine", 1, 0, 2, 0x02, 0x00E7, 0x00E0, 0, 0x0002, 0x0002, 0x21, "0:21 1:23 2:22 5:18 6:19 7:20"},  // 198
    {"mound-00", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:4"},  // 199
    {"mound-01", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:5"},  // 200
    {"obelisk1", 1, 0, 0, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:15"},  // 201
    {"outcrop", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:6"},  // 202
    {"rocks-00", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:7"},  // 203
    {"rocks-01", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:8"},  // 204
    {"rocks-02", 1, 0, 50, 0x02, 0x0001, 0, 0, 0, 0, 0x32, "0:9"},  // 205
    {"rosebush", 1, 0, 20, 0x02, 0x0001, 0, 0, 0, 0, 0x1E, "0:16"},  // 206
    {"smshrine", 1, 0, 4, 0x02, 0x0001, 0, 0, 0, 0x0001, 0x22, "0:17"},  // 207
    {"bsign", 2, 0, 0, 0x04, 0x0001, 0, 0, 0, 0x0001, 0x02, "0:3"},  // 208
    {"fire", 2, 0, 0, 0x04, 0x0001, 0, 0, 0x0001, 0x0001, 0x08, "0:15"},  // 209
    {"house-00", 2, 0, 8, 0x04, 0x0001, 0, 0, 0, 0x0001, 0x10, "0:5"},  // 210
    {"house-01", 2, 0, 8, 0x04, 0x0021, 0x0020, 0, 0x0021, 0x0001, 0x11, "0:22 5:29"},  // 211
    {"lake-00", 2, 0, 20, 0x04, 0x0003, 0, 0, 0, 0, 0x31, "0:8 1:9"},  // 212
    {"lake-01", 2, 0, 20, 0x04, 0x0003, 0, 0, 0, 0, 0x31, "0:10 1:11"},  // 213
    {"lake-02", 2, 0, 20, 0x04, 0x000F, 0, 0, 0, 0, 0x31, "0:12 1:13 2:14 3:36"},  // 214
    {"obelisk2", 2, 0, 0, 0x04, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:6"},  // 215
    {"outcrop", 2, 0, 50, 0x04, 0x0001, 0, 0, 0, 0, 0x32, "0:0"},  // 216
    {"rocks-00", 2, 0, 50, 0x04, 0x0001, 0, 0, 0, 0, 0x32, "0:1"},  // 217
    {"rocks-01", 2, 0, 50, 0x04, 0x0001, 0, 0, 0, 0, 0x32, "0:2"},  // 218
    {"stgate", 2, 0, 0, 0x04, 0x0001, 0, 0, 0, 0x0001, 0x29, "0:7"},  // 219
    {"bramble", 3, 0, 50, 0x08, 0x0001, 0, 0, 0, 0, 0x32, "0:0"},  // 220
    {"cavehead", 3, 0, 4, 0x08, 0x0063, 0x0060, 0, 0, 0x0001, 0x05, "0:9 1:10 5:11 6:12"},  // 221
    {"faeriemd", 3, 0, 8, 0x08, 0x0003, 0, 0, 0, 0x0003, 0x07, "0:13 1:14"},  // 222
    {"grasclmp", 3, 0, 50, 0x08, 0x0001, 0, 0, 0, 0, 0x31, "0:4"},  // 223
    {"grndplnt", 3, 0, 50, 0x08, 0x0001, 0, 0, 0, 0, 0x32, "0:1"},  // 224
    {"lake-00", 3, 0, 20, 0x08, 0x3FFF, 0, 0, 0, 0, 0x32, "0:15 1:16 2:17 3:18 4:19 5:20 6:21 7:22 8:23 9:24 10:25 11:26 12:27 13:28"},  // 225
    {"lake-01", 3, 0, 20, 0x08, 0x00E7, 0, 0, 0, 0, 0x32, "0:29 1:30 2:31 5:32 6:33 7:34"},  // 226
    {"lake-02", 3, 0, 20, 0x08, 0x0001, 0, 0, 0, 0, 0x32, "0:5"},  // 227
    {"obelisk3", 3, 0, 0, 0x08, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:7"},  // 228
    {"smshrine", 3, 0, 8, 0x08, 0x0001, 0, 0, 0, 0x0001, 0x22, "0:8"},  // 229
    {"swmpgras", 3, 0, 50, 0x08, 0x0003, 0, 0, 0, 0, 0x32, "0:2 1:3"},  // 230
    {"cavehead", 4, 0, 4, 0x10, 0x0063, 0x0060, 0, 0, 0x0001, 0x05, "0:13 1:14 5:15 6:16"},  // 231
    {"crack-00", 4, 0, 50, 0x10, 0x0001, 0, 0, 0, 0, 0x32, "0:0"},  // 232
    {"fissure1", 4, 0, 50, 0x10, 0x00E7, 0, 0, 0, 0, 0x32, "0:1 1:2 2:3 5:4 6:5 7:6"},  // 233
    {"fissure2", 4, 0, 50, 0x10, 0x0063, 0, 0, 0, 0, 0x32, "0:7 1:8 5:9 6:10"},  // 234
    {"lake-00", 4, 0, 30, 0x10, 0x00E7, 0, 0x00E0, 0, 0, 0x31, "0:17 1:18 2:19 5:20 6:21 7:22"},  // 235
    {"lake-01", 4, 0, 30, 0x10, 0x0003, 0, 0x0060, 0, 0, 0x31, "0:23 1:24"},  // 236
    {"lake-02", 4, 0, 30, 0x10, 0x0001, 0, 0, 0, 0, 0x31, "0:11"},  // 237
    {"obelisk4", 4, 0, 0, 0x10, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:12"},  // 238
    {"vent", 4, 0, 30, 0x10, 0x0021, 0x0020, 0, 0x0021, 0, 0x31, "0:39 5:46"},  // 239
    {"vflow", 4, 0, 30, 0x10, 0x00E7, 0x00E0, 0, 0x0046, 0, 0x31, "0:27 1:53 2:67 5:28 6:60 7:29"},  // 240
    {"vglow", 4, 0, 40, 0x10, 0x0CE6, 0, 0x0CC0, 0x0800, 0, 0x31, "1:30 2:31 5:32 6:33 7:34 10:35 11:74"},  // 241
    {"vsmoke", 4, 0, 40, 0x10, 0x00E6, 0x0080, 0x0060, 0x0084, 0, 0x31, "1:36 2:81 5:37 6:38 7:88"},  // 242
    {"bsign", 5, 0, 0, 0x20, 0x0001, 0, 0, 0, 0x0001, 0x02, "0:3"},  // 243
    {"cavehead", 5, 0, 4, 0x20, 0x0063, 0x0060, 0, 0, 0x0001, 0x05, "0:8 1:9 5:10 6:11"},  // 244
    {"deadguy", 5, 0, 8, 0x20, 0x0003, 0, 0, 0, 0x0002, 0x04, "0:5 1:30"},  // 245
    {"dune-00", 5, 0, 50, 0x20, 0x0003, 0, 0, 0, 0, 0x31, "0:0 1:1"},  // 246
    {"dune-01", 5, 0, 50, 0x20, 0x0001, 0, 0, 0, 0, 0x32, "0:2"},  // 247
    {"oasis", 5, 0, 10, 0x20, 0x00CF, 0x00C0, 0, 0, 0x0006, 0x1C, "0:12 1:13 2:14 3:15 6:31 7:32"},  // 248
    {"obelisk5", 5, 0, 0, 0x20, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:6"},  // 249
    {"sandpit", 5, 0, 50, 0x20, 0x0007, 0, 0, 0, 0x0002, 0x1F, "0:16 1:17 2:33"},  // 250
    {"tent", 5, 0, 8, 0x20, 0x00E7, 0x00E0, 0, 0, 0x0002, 0x27, "0:18 1:19 2:20 5:34 6:21 7:22"},  // 251
    {"dtgate", 5, 0, 0, 0x20, 0x0001, 0, 0, 0, 0x0001, 0x29, "0:7"},  // 252
    {"crack-00", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:0"},  // 253
    {"crack-01", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:1"},  // 254
    {"faeriemd", 6, 0, 4, 0x40, 0x0003, 0, 0, 0, 0x0003, 0x07, "0:15 1:16"},  // 255
    {"flowr-00", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:2"},  // 256
    {"flowr-01", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:3"},  // 257
    {"flowr-02", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:4"},  // 258
    {"gazebo", 6, 0, 4, 0x40, 0x0001, 0, 0, 0, 0x0001, 0x0A, "0:11"},  // 259
    {"lake-00", 6, 0, 20, 0x40, 0x03FF, 0, 0x03E0, 0, 0, 0x31, "0:19 1:20 2:21 3:22 4:23 5:24 6:25 7:26 8:27 9:28"},  // 260
    {"lake-01", 6, 0, 20, 0x40, 0x0003, 0, 0, 0, 0, 0x31, "0:17 1:18"},  // 261
    {"lgshrine", 6, 0, 4, 0x40, 0x00E7, 0x00E0, 0, 0x0002, 0x0002, 0x21, "0:32 1:34 2:33 5:29 6:30 7:31"},  // 262
    {"mound-00", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:5"},  // 263
    {"mound-01", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:6"},  // 264
    {"obelisk6", 6, 0, 0, 0x40, 0x0001, 0, 0, 0, 0x0001, 0x1B, "0:12"},  // 265
    {"outcrop", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:7"},  // 266
    {"rocks-00", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:8"},  // 267
    {"rocks-01", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:9"},  // 268
    {"rocks-02", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x32, "0:10"},  // 269
    {"rosebush", 6, 0, 50, 0x40, 0x0001, 0, 0, 0, 0, 0x1E, "0:13"},  // 270
    {"smshrine", 6, 0, 4, 0x40, 0x0001, 0, 0, 0, 0x0001, 0x22, "0:14"},  // 271
    {"bigoak", 7, 0, 15, 0x0A, 0x0063, 0x0060, 0, 0, 0, 0x2E, "0:8 1:9 5:10 6:11"},  // 272
    {"bsign", 7, 0, 0, 0x48, 0x0001, 0, 0, 0, 0x0001, 0x02, "0:0"},  // 273
    {"chest", 7, 4, 0, 0x7E, 0x0001, 0, 0, 0, 0x0001, 0x06, "0:3"},  // 274
    {"firemult", 7, 4, 0, 0x7E, 0x0001, 0, 0, 0x0001, 0x0001, 0x08, "0:42"},  // 275
    {"fountain", 7, 0, 8, 0x4E, 0x0001, 0, 0, 0x0001, 0x0001, 0x09, "0:49"},  // 276
    {"grave", 7, 0, 8, 0x4A, 0x0007, 0, 0, 0, 0x0002, 0x0C, "0:12 1:13 2:14"},  // 277
    {"hole", 7, 0, 0, 0x4A, 0x0001, 0, 0, 0, 0, 0x31, "0:1"},  // 278
    {"lamp", 7, 4, 0, 0x7E, 0x0001, 0, 0, 0, 0x0001, 0x0B, "0:4"},  // 279
    {"mill", 7, 0, 1, 0x42, 0x18E7, 0x1800, 0x0060, 0x0063, 0x0080, 0x18, "0:63 1:70 2:33 5:77 6:84 7:34 11:35 12:36"},  // 280
    {"statue", 7, 0, 2, 0x4A, 0x0021, 0x0020, 0, 0, 0x0001, 0x24, "0:31 5:32"},  // 281
    {"stream-0", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:147"},  // 282
    {"stream-1", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:148"},  // 283
    {"stream-2", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:149"},  // 284
    {"stream-3", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:150"},  // 285
    {"stream-4", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:151"},  // 286
    {"stream-5", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:152"},  // 287
    {"stream-6", 7, 0, 0, 0x7E, 0x0001, 0, 0, 0, 0, 0x32, "0:153"},  // 288
    {"stream-7", 7, 0, 0, 0x7F, 0x1CE2, 0, 0, 0, 0, 0x32, "1:154 5:155 6:156 7:157 10:158 11:159 12:160"},  // 289
    {"stream-8", 7, 0, 0, 0x7F, 0x08E7, 0, 0, 0, 0, 0x32, "0:161 1:162 2:163 5:164 6:165 7:166 11:167"},  // 290
    {"stump", 7, 0, 20, 0x4A, 0x0001, 0, 0, 0, 0, 0x25, "0:5"},  // 291
    {"xtgate", 7, 0, 0, 0x5A, 0x0001, 0, 0, 0, 0x0001, 0x29, "0:6"},  // 292
    {"wagon", 7, 0, 2, 0x7E, 0x00E7, 0x0020, 0x00C0, 0x0002, 0x0007, 0x2A, "0:37 1:56 2:38 5:39 6:40 7:41"},  // 293
    {"windmill", 7, 0, 1, 0x42, 0x0063, 0x0060, 0, 0x0063, 0x0002, 0x2D, "0:91 1:98 5:105 6:112"},  // 294
};
// The records added earlier number 24 + 29 + 10 + 49 + 68 = 180, so 115 rows fill the table to
// 295. Adding or removing a row means changing kCatalogueSize as well.
static_assert(std::size(kScenery) == 115);

// Appends records to an array of fixed size. The array never reallocates, so the references handed
// out by Add stay valid while further records are added.
class Builder {
 public:
  // The braces zero every record, so what an Add function leaves unset reads as an empty mask,
  // kPaletteTerrain or a scatter chance of never.
  std::array<ObjectRecord, kCatalogueSize> records{};
  int count = 0;

  // Takes the next free record and sets the fields all objects need; callers fill in masks and
  // sprites through the returned reference. One call more than kCatalogueSize makes at() throw
  // std::out_of_range.
  ObjectRecord& Add(std::string_view name, uint8_t group, uint8_t terrain, uint8_t type) {
    ObjectRecord& r = records.at(static_cast<std::size_t>(count++));
    // Blanks first, then the name over them: xart becomes four letters and four blanks, the padded
    // form that FindObject compares.
    std::memset(r.name, ' ', 8);
    assert(name.size() <= 8);
    std::memcpy(r.name, name.data(), name.size());
    r.name[8] = 0;
    r.group = group;
    r.terrainMask = terrain;
    r.objectType = type;
    // Zero is a real sprite number, so the zeroed array can't stand for an empty footprint.
    std::memset(r.sprites, kNoObjectSprite, sizeof r.sprites);
    return r;
  }

  // Adds a mountain or tree piece; shape must be 0..3 and first is the start of an eleven-sprite
  // run. The action mask stays empty, so the piece has no entrance.
  void AddPiece(std::string_view name, uint8_t group, uint8_t terrain, uint8_t type, int shape,
                int first) {
    const PieceShape& s = kShapes[shape];
    ObjectRecord& r = Add(name, group, terrain, type);
    r.occupiedMask = s.occupied;
    r.upperMask = s.upper;
    r.markMask = s.mark;
    // With shape 1 and first 85, the offset of 7 gives cells 6, 7, 0 and 1 the sprites 92, 93, 94
    // and 95.
    for (int k = 0; k < s.cellCount; ++k) r.sprites[s.cells[k]] = static_cast<uint8_t>(first + s.offset + k);
  }

  // A one-cell object that the hero walks onto.
  ObjectRecord& AddSingle(std::string_view name, uint8_t group, uint8_t paletteClass,
                          uint8_t terrain, uint8_t type, int sprite) {
    ObjectRecord& r = Add(name, group, terrain, type);
    r.paletteClass = paletteClass;
    r.occupiedMask = 0x0001;
    r.actionMask = 0x0001;
    r.sprites[0] = static_cast<uint8_t>(sprite);
    return r;
  }
};

// Writes n as two digits, so mon- and 7 give mon-07. n must be 0..99, and the stem may have six
// characters at most to fit a record name.
std::string Numbered(std::string_view stem, int n) {
  std::string s(stem);
  s += char('0' + n / 10);
  s += char('0' + n % 10);
  return s;
}

// Records 0..23, four pieces for each of six sets. A set owns 22 sprites from its base: eleven for
// pieces 0 and 1, eleven for 2 and 3. The sets are listed in table order, not by base.
void AddMountains(Builder& b) {
  struct Set { const char* stem; uint8_t terrain; int base; };
  constexpr Set sets[] = {{"neutmtn", 0xFE, 0}, {"bluemtn", 0x08, 88}, {"dsrtmtn", 0x20, 66},
                          {"grasmtn", 0x02, 44}, {"redmtn0", 0x40, 22}, {"snowmtn", 0x04, 110}};
  for (const Set& s : sets)
    for (int piece = 0; piece < 4; ++piece) {
      // One digit only, since the stems already take seven of the eight characters.
      std::string name = std::string(s.stem) + char('0' + piece);
      int first = piece < 2 ? s.base : s.base + 11;
      // For bluemtn and piece 3, first is 88 + 11 = 99 and shape 3 starts 7 further on, so
      // bluemtn3 has type 0x37 and draws sprites 106..109.
      b.AddPiece(name, kGroupMountains, s.terrain, static_cast<uint8_t>(0x34 + piece), piece, first);
    }
}

// Records 24..52: for each set its multi-cell pieces, if it has them, then its one-cell trees.
void AddTrees(Builder& b) {
  // s starts the sprite run of shapes 0 and 1, t that of shapes 2 and 3. A negative t marks a set
  // without multi-cell pieces.
  struct Set { const char* stem; uint8_t terrain; int t; int s; std::vector<int> singles; uint16_t chance; };
  const Set sets[] = {{"atmn-", 0xFE, 74, 85, {96, 97}, 0},
                      {"pine-", 0xFE, 0, 11, {22, 23}, 0},
                      {"dsrt-", 0x20, -1, -1, {98, 99, 100}, 30},
                      {"snow-", 0x04, 24, 35, {46, 47, 48, 49}, 50},
                      {"tree-", 0xFE, 50, 61, {72, 73}, 0}};
  for (const Set& set : sets) {
    int next = 0;
    if (set.t >= 0) {
      // Numbers 2 and 3 go in before 0 and 1, so atmn-02 is record 24 and atmn-00 is record 26.
      // Sorting these calls by name would move the indices.
      b.AddPiece(Numbered(set.stem, 2), kGroupTrees, set.terrain, 0x38, 0, set.s);
      b.AddPiece(Numbered(set.stem, 3), kGroupTrees, set.terrain, 0x39, 1, set.s);
      b.AddPiece(Numbered(set.stem, 0), kGroupTrees, set.terrain, 0x3A, 2, set.t);
      b.AddPiece(Numbered(set.stem, 1), kGroupTrees, set.terrain, 0x3B, 3, set.t);
      next = 4;
    }
    // The numbering carries on after the pieces: atmn- continues with 04 and 05, while dsrt-,
    // which has no pieces, starts at 00.
    for (int sprite : set.singles) {
      // Add rather than AddSingle, which would set an action mask; a tree takes up its cell
      // without being an entrance.
      ObjectRecord& r = b.Add(Numbered(set.stem, next++), kGroupTrees, set.terrain, 0x3C);
      r.occupiedMask = 0x0001;
      r.scatterChance = set.chance;
      r.sprites[0] = static_cast<uint8_t>(sprite);
    }
  }
}

// Records 53..62, each four cells wide and three high with the entrance in the third cell of the
// bottom row.
void AddTowns(Builder& b) {
  auto add = [&](std::string_view name, int first, uint8_t type) {
    ObjectRecord& r = b.Add(name, kGroupTowns, 0xFE, type);
    r.paletteClass = kPaletteTowns;
    r.occupiedMask = 0x3DEF;
    r.upperMask = 0x3C00;
    r.markMask = 0x01E0;
    r.actionMask = 0x0004;
    constexpr int rows[3] = {10, 5, 0};  // top row first
    // Sprites run from the top row down, cells from the bottom up. For town_03 first is 36, so
    // cells 10..13 get 36..39, cells 5..8 get 40..43 and cells 0..3 get 44..47.
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 4; ++c) r.sprites[rows[row] + c] = static_cast<uint8_t>(first + row * 4 + c);
  };
  for (int k = 0; k < 8; ++k) add(Numbered("town_", k), 12 * k, 0x28);
  // Comes before xtown in the table although its sprites, 108..119, follow those of xtown,
  // 96..107.
  add("xcast", 108, 0x41);
  add("xtown", 96, 0x40);
}

// Records 63..111. The blocks below stand in table order, which is why the sawmill comes so late.
void AddResourceGroup(Builder& b) {
  // The masks don't overlap and together cover terrains 1..6, so each land terrain has exactly one
  // alch- record: 0x0E is 1, 2 and 3, 0x50 is 4 and 6, 0x20 is 5.
  constexpr uint8_t alchTerrain[3] = {0x0E, 0x50, 0x20};
  constexpr int alchFirst[3] = {43, 35, 27};
  for (int k = 0; k < 3; ++k) {
    ObjectRecord& r = b.Add(Numbered("alch-", k), kGroupResources, alchTerrain[k], 0x01);
    r.occupiedMask = 0x0063;
    r.upperMask = 0x0060;
    r.animatedMask = 0x0002;
    r.actionMask = 0x0001;
    r.sprites[0] = static_cast<uint8_t>(alchFirst[k]);
    // This is the animated cell, so six frames follow its sprite. That sets the starts eight
    // apart: 27 and 28, frames 29..34, then 35 for the next record.
    r.sprites[1] = static_cast<uint8_t>(alchFirst[k] + 1);
    r.sprites[5] = 25;
    r.sprites[6] = 26;
  }
  {
    ObjectRecord& r = b.Add("bigkeep", kGroupResources, 0x6A, 0x16);
    // The anchor, cell 0, is not occupied: the object covers columns 1..3, and bit 15 is the
    // single cell above the top row. The cells array below has to name the same ten cells.
    r.occupiedMask = 0xB9CE;
    r.upperMask = 0xB800;
    r.markMask = 0x01C0;
    r.actionMask = 0x0008;
    constexpr uint8_t cells[] = {1, 2, 3, 6, 7, 8, 11, 12, 13, 15};
    constexpr uint8_t sprites[] = {58, 59, 60, 55, 56, 57, 52, 53, 54, 51};
    for (int i = 0; i < 10; ++i) r.sprites[cells[i]] = sprites[i];
  }
  {
    ObjectRecord& r = b.Add("litehous", kGroupResources, 0x4A, 0x17);
    r.occupiedMask = 0x0047;
    r.upperMask = 0x0040;
    // Cells 2 and 6 animate, so sprite 70 is followed by frames 71..76 and sprite 77 by frames
    // 78..83.
    r.animatedMask = 0x0044;
    r.actionMask = 0x0004;
    r.sprites[0] = 68;
    r.sprites[1] = 69;
    r.sprites[2] = 70;
    r.sprites[6] = 77;
  }
  struct Mine { uint8_t terrain; uint8_t sprites[4]; };  // cells 0, 1, 5, 6
  // Five looks serve six land terrains, as 0x18 lets the third stand on terrains 3 and 4. The last
  // three share sprites 9 and 10 on their upper cells.
  constexpr Mine mines[5] = {{0x02, {17, 18, 15, 16}}, {0x04, {21, 22, 19, 20}},
                             {0x18, {23, 24, 9, 10}},  {0x20, {13, 14, 9, 10}},
                             {0x40, {11, 12, 9, 10}}};
  // Shared by both mine loops. It leaves attachSprite and attachFlags at zero, so a mine- record
  // has a cell for a marker but names none itself.
  auto addMine = [&](std::string_view name, const Mine& m) -> ObjectRecord& {
    ObjectRecord& r = b.Add(name, kGroupResources, m.terrain, 0x19);
    r.occupiedMask = 0x0063;
    r.upperMask = 0x0060;
    r.attachCellMask = 0x0002;
    r.actionMask = 0x0001;
    constexpr int cells[4] = {0, 1, 5, 6};
    for (int i = 0; i < 4; ++i) r.sprites[cells[i]] = m.sprites[i];
    return r;
  };
  for (int m = 0; m < 5; ++m) addMine(Numbered("mine-", m), mines[m]);
  // Every look with every marker, records 73..97 in this nesting: nmine2d3 is 73 + 2 * 5 + 3 = 86.
  // The names use all eight characters.
  for (int m = 0; m < 5; ++m)
    for (int res = 0; res < 5; ++res) {
      std::string name = "nmine";
      name += char('0' + m);
      name += 'd';
      name += char('0' + res);
      ObjectRecord& r = addMine(name, mines[m]);
      // 0..4, the same numbers that the rovr- records below draw as sprites.
      r.attachSprite = static_cast<uint8_t>(res);
      r.attachFlags = kAttachOwnSprite;
    }
  for (int k = 0; k < 5; ++k) {
    // Names start at 2 but sprites at 0, so rovr-05 draws sprite 3.
    ObjectRecord& r = b.AddSingle(Numbered("rovr-", k + 2), kGroupResources, 0, 0x7E, 0x33, k);
    r.attachFlags = kAttachIsMarker;
  }
  for (int k = 0; k < 7; ++k)
    b.AddSingle(Numbered("rsrc-", k), kGroupResources, kPaletteTreasure, 0x7E, 0x1D, 61 + k);
  {
    ObjectRecord& r = b.Add("sawmill", kGroupResources, 0x7E, 0x20);
    r.occupiedMask = 0x0063;
    r.upperMask = 0x0060;
    r.actionMask = 0x0001;
    r.sprites[0] = 7;
    r.sprites[1] = 8;
    r.sprites[5] = 5;
    r.sprites[6] = 6;
  }
  b.AddSingle("xrsrc", kGroupResources, kPaletteTreasure, 0x7E, 0x3E, 84);
}

// Records 112..179. In the numbered ones the number in the name is also the sprite, so n serves
// for both.
void AddMonstersAndArtifacts(Builder& b) {
  for (int n = 0; n <= 33; ++n) {
    // Numbers 29..32 take four type codes in a row, 31 for example TYPE_RANDOM_MONSTER_1 + 2, so
    // those codes must stay consecutive.
    const int type = n < 28 ? TYPE_MONSTER : n == 28 ? TYPE_RANDOM_MONSTER
                                : n < 33    ? TYPE_RANDOM_MONSTER_1 + (n - 29)
                                            : TYPE_HERO;
    b.AddSingle(Numbered("mon-", n), kGroupMonsters, kPaletteMonsters, 0x7E,
                static_cast<uint8_t>(type), n);
  }
  // Starts at 4: art-04 is record 146, and a search for art-03 finds nothing.
  for (int n = 4; n <= 36; ++n)
    b.AddSingle(Numbered("art-", n), kGroupArtifacts, kPaletteArtifacts, 0x7E, TYPE_ARTIFACT, n);
  b.AddSingle("xart", kGroupArtifacts, kPaletteArtifacts, 0x7E, TYPE_RANDOM_ARTIFACT, 37);
}

// Adds one record per row in row order, copying the masks as they are and unpacking the sprite
// text.
void AddScenery(Builder& b) {
  for (const SceneryRow& row : kScenery) {
    ObjectRecord& r = b.Add(row.name, row.group, row.terrainMask, row.objectType);
    r.paletteClass = row.paletteClass;
    r.scatterChance = row.scatterChance;
    r.occupiedMask = row.occupied;
    r.upperMask = row.upper;
    r.markMask = row.mark;
    r.animatedMask = row.animated;
    r.actionMask = row.action;
    // Each turn reads one pair and the blanks after it: from "0:2 1:3" the first turn stores 2 in
    // sprites[0] and stops at the 1. Cells must be 0..15 to stay inside the footprint, and sprites
    // must fit a byte.
    for (const char* p = row.sprites; *p;) {
      int cell = 0, sprite = 0;
      while (*p >= '0' && *p <= '9') cell = cell * 10 + (*p++ - '0');
      assert(*p == ':');
      ++p;
      while (*p >= '0' && *p <= '9') sprite = sprite * 10 + (*p++ - '0');
      r.sprites[cell] = static_cast<uint8_t>(sprite);
      while (*p == ' ') ++p;
    }
  }
}

// The calls give the index ranges 0..23, 24..52, 53..62, 63..111, 112..179 and 180..294, so their
// order is part of the table.
std::array<ObjectRecord, kCatalogueSize> BuildCatalogue() {
  Builder b;
  AddMountains(b);
  AddTrees(b);
  AddTowns(b);
  AddResourceGroup(b);
  AddMonstersAndArtifacts(b);
  AddScenery(b);
  // A surplus record already throws in Add; this catches a shortfall, which would leave zeroed
  // records at the end.
  assert(b.count == kCatalogueSize);
  return b.records;
}

// Changes A..Z only, whatever the locale; digits, hyphens and the blank padding pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Built on the first call, so it can be used even during static initialisation, and the language
// makes other threads wait for that build. Spans and record references taken from it stay valid
// until the program ends.
std::span<const ObjectRecord, kCatalogueSize> Catalogue() {
  static const std::array<ObjectRecord, kCatalogueSize> table = BuildCatalogue();
  return table;
}

const ObjectRecord& CatalogueRecord(int index) {
  // Stops release builds too, unlike an assert. It also catches a -1 from FindObject that was
  // passed on unchecked.
  if (index < 0 || index >= kCatalogueSize) std::abort();
  return Catalogue()[static_cast<std::size_t>(index)];
}

// Scans from record 0, so the lowest index wins among equal names: cavehead gives 221, not 231 or
// 244. An empty name becomes eight blanks, which no record has, and gives -1.
int FindObject(std::string_view name) {
  // This limit also keeps the copy below inside padded.
  if (name.size() > 8) return -1;
  char padded[8];
  std::memset(padded, ' ', 8);
  for (std::size_t i = 0; i < name.size(); ++i) padded[i] = Lower(name[i]);
  auto table = Catalogue();
  for (int i = 0; i < kCatalogueSize; ++i) {
    const char* n = table[static_cast<std::size_t>(i)].name;
    // All eight characters must agree, so mine-0 does not find mine-00: its padding blank meets a
    // 0.
    int k = 0;
    while (k < 8 && Lower(n[k]) == padded[k]) ++k;
    if (k == 8) return i;
  }
  return -1;
}

const ObjectRecord* FindObjectRecord(std::string_view name) {
  int i = FindObject(name);
  return i < 0 ? nullptr : &CatalogueRecord(i);
}

// The prefix is not padded, so mine- finds records 68..72, and bsign finds all four records of
// that name. An empty prefix matches the whole table.
std::vector<int> FindObjectsByPrefix(std::string_view prefix) {
  std::vector<int> found;
  // No name is longer than eight characters, and the limit keeps the comparison from reading past
  // the name field.
  if (prefix.size() > 8) return found;
  auto table = Catalogue();
  for (int i = 0; i < kCatalogueSize; ++i) {
    const char* n = table[static_cast<std::size_t>(i)].name;
    std::size_t k = 0;
    while (k < prefix.size() && Lower(n[k]) == Lower(prefix[k])) ++k;
    if (k == prefix.size()) found.push_back(i);
  }
  return found;
}

// Rows stand in group order, so those from 8 on must line up with kGroupMountains to
// kGroupArtifacts. A zoom other than 0 or 1 also gives nullptr. The strings are constants and must
// not be freed.
const char* SpriteSetName(int group, int zoom) {
  static constexpr const char* names[kSpriteGroups][2] = {
      {"obj32-00.icn", "obj16-00.icn"}, {"obj32-01.icn", "obj16-01.icn"},
      {"obj32-02.icn", "obj16-02.icn"}, {"obj32-03.icn", "obj16-03.icn"},
      {"obj32-04.icn", "obj16-04.icn"}, {"obj32-05.icn", "obj16-05.icn"},
      {"obj32-06.icn", "obj16-06.icn"}, {"obj32-07.icn", "obj16-07.icn"},
      {"mtn32.icn", "mtn16.icn"},       {"tree32.icn", "tree16.icn"},
      {"town32.icn", "town16.icn"},     {"rsrc32.icn", "rsrc16.icn"},
      {"mons32.icn", "mons16.icn"},     {"art32.icn", "art16.icn"},
  };
  if (group < 0 || group >= kSpriteGroups || zoom < 0 || zoom > 1) return nullptr;
  return names[group][zoom];
}
