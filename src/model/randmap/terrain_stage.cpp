// Ground, mountain ranges and forests of a random map.
#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "core/random.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

namespace randmap {

namespace {

constexpr int kLast = kMapWidth - 1;  // 71, the map is square

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

void SetClass(MapModel& map, int x, int y, int terrain) {
  map.CellAt(x, y).ground = static_cast<uint8_t>(terrain * 20);
}

int Average(Random& random, int draws) {
  int sum = 0;
  for (int i = 0; i < draws; ++i) sum += RandomInt(random, 0, kLast);
  return sum / draws;
}

// The sequence of core/random.h, one step and two steps at a time.
constexpr uint32_t kMul = 214013u, kAdd = 2531011u;
constexpr uint32_t kMul2 = kMul * kMul, kAdd2 = kAdd * kMul + kAdd;

// The number RandomInt(0, 9) draws when it leaves the sequence in state s.
struct TenthTable {
  uint8_t of[0x8000];
  constexpr TenthTable() : of() {
    for (int r = 0; r < 0x8000; ++r) of[r] = static_cast<uint8_t>(r % 10);
  }
};
constexpr TenthTable kTenths;
inline int Tenth(uint32_t s) { return kTenths.of[(s >> 16) & 0x7FFFu]; }

// A walk from (x, y) through cells of class `terrain` (classes holds the class of every cell),
// ending on the first cell of another class or after 1000 moves. Each move draws a number in
// 0..9 and goes along x when it is below `horizontal`, else along y. Along an axis it bounces off
// the edges (0 to 1, lowering the back weight to hi; 71 to 70, raising it to lo), else it draws
// again and goes back (towards 0) when the number is below the back weight: left along x, up
// along y. The numbers are those RandomInt(0, 9) would draw, in the same order.
//
// The walk is the generator's hottest loop. The axis of a move is as likely one as the other, so
// it picks the coordinate by index rather than by a branch the processor would guess wrong half
// the time; and it computes the next two states at once, so that the sequence does not wait for
// the rare bounce that draws only one number.
void Wander(const uint8_t* classes, int terrain, int& x, int& y, int horizontal, int& left, int& up,
            int lo, int hi, uint32_t& state) {
  uint32_t s = state;
  int at[2] = {x, y};
  int back[2] = {left, up};
  static constexpr int kStride[2] = {kMapHeight, 1};  // from one cell to the next along x, along y
  int cell = x * kMapHeight + y;
  for (int moves = 1000; classes[cell] == terrain && moves > 0; --moves) {
    const uint32_t one = s * kMul + kAdd, two = s * kMul2 + kAdd2;
    const int axis = Tenth(one) >= horizontal;  // 0 along x, 1 along y
    const int c = at[axis];
    int step;
    if (c == 0) [[unlikely]] {
      step = 1;
      back[axis] = std::min(back[axis], hi);
      s = one;
    } else if (c == kLast) [[unlikely]] {
      step = -1;
      back[axis] = std::max(back[axis], lo);
      s = one;
    } else {
      step = 2 * (Tenth(two) >= back[axis]) - 1;
      s = two;
    }
    at[axis] = c + step;
    cell += step * kStride[axis];
  }
  x = at[0];
  y = at[1];
  left = back[0];
  up = back[1];
  state = s;
}

// Step after a placed piece, and the offsets of a turn one way (1) or the other (2), by direction.
constexpr int kStepX[8] = {1, 1, 1, 1, -1, -1, -1, -1};
constexpr int kStepY[8] = {-2, -1, 2, 1, 2, 1, -2, -1};
constexpr int kTurnX1[8] = {1, 1, -1, 0, -1, 0, 1, 0};
constexpr int kTurnY1[8] = {3, 0, 0, 0, -3, 0, 0, 0};
constexpr int kTurnX2[8] = {-1, 0, -3, 1, -1, 0, 3, 0};
constexpr int kTurnY2[8] = {0, 0, 1, 0, 0, 0, -1, 0};

// The record `variant` places after the first record of the group that matches, or null.
template <typename Match>
const ObjectRecord* PieceAfterFirst(int kind, int variant, Match match) {
  auto table = Catalogue();
  for (int i = 0; i < kCatalogueSize; ++i) {
    const ObjectRecord& r = table[static_cast<size_t>(i)];
    if (r.group != kind || !match(r)) continue;
    const int at = i + variant;
    return at < kCatalogueSize ? &CatalogueRecord(at) : nullptr;
  }
  return nullptr;
}

}  // namespace

void PaintTerrain(Generator& g, int terrain, int share, int base) {
  MapModel& map = g.map;
  if (share >= 100) {
    for (Cell& c : map.grid.cells) c.ground = static_cast<uint8_t>(terrain * 20);
    return;
  }
  if (share <= 0) return;
  int remaining = share * kCellCount / 100;
  int blobs = RandomInt(g.random, 0, share + 51) / 30 + 1;
  const bool scatter = g.params.scatterLand != 0;
  const int lo = scatter ? 2 : 3;
  const int hi = scatter ? 7 : 6;
  // The walks read the classes many times over; they change only where a blob grows.
  std::array<uint8_t, kCellCount> classes;
  for (int i = 0; i < kCellCount; ++i)
    classes[static_cast<size_t>(i)] = static_cast<uint8_t>(TerrainOf(map.grid.cells[static_cast<size_t>(i)].ground));

  for (int i = 0; i < blobs; ++i) {
    const int blobShare = remaining / (blobs - i);
    int x = 0, y = 0;
    for (int tries = 0; tries < 200; ++tries) {
      if (scatter) {
        x = RandomInt(g.random, 0, kLast);
        if (terrain == TERRAIN_SNOW) {
          y = RandomInt(g.random, 4, 20);  // snow lies near the top or the bottom edge
          if (RandomInt(g.random, 0, 1) != 0) y += 48;
        } else if (terrain == TERRAIN_LAVA || terrain == TERRAIN_DESERT) {
          y = Average(g.random, 3);  // near the middle row
        } else {
          y = RandomInt(g.random, 0, kLast);
        }
      } else {
        x = Average(g.random, 4);
        y = Average(g.random, 4);
      }
      if (classes[static_cast<size_t>(CellIndex(x, y))] == base) break;
    }
    int horizontal = RandomInt(g.random, 3, 7);
    int left = RandomInt(g.random, 3, 7);
    int up = RandomInt(g.random, 3, 7);
    int grace = static_cast<int>(blobShare * 1.5);
    int step = 0;
    for (int k = 0; k < blobShare;) {
      ++step;
      if (step % 8 == 7) {
        x = Clamp(x + RandomInt(g.random, 0, 2) - 1, 0, kLast);
        y = Clamp(y + RandomInt(g.random, 0, 2) - 1, 0, kLast);
        if (step % 64 == 63) {
          horizontal = Clamp(horizontal + RandomInt(g.random, 0, 2) - 1, lo, hi);
          left = Clamp(left + RandomInt(g.random, 0, 2) - 1, lo, hi);
          up = Clamp(up + RandomInt(g.random, 0, 2) - 1, lo, hi);
        }
      }
      // Wander through the blob and paint the first base cell the walk leaves it onto.
      int cx = x, cy = y;
      Wander(classes.data(), terrain, cx, cy, horizontal, left, up, lo, hi, g.random.state);
      if (classes[static_cast<size_t>(CellIndex(cx, cy))] == base) {
        SetClass(map, cx, cy, terrain);
        classes[static_cast<size_t>(CellIndex(cx, cy))] = static_cast<uint8_t>(terrain);
        ++k;
      } else if (grace > 0) {
        --grace;
      } else {
        ++remaining;
        if (i + 1 == blobs && blobs < 20) ++blobs;
        ++k;
      }
    }
    remaining -= blobShare;
  }
}

void SmoothTerrain(Generator& g) {
  MapModel& map = g.map;
  std::vector<uint8_t> visited(kCellCount, 0);
  std::vector<uint8_t> marks(kCellCount, 0);
  std::vector<int> region;
  auto marked = [&](int x, int y) { return InsideMap(x, y) && marks[CellIndex(x, y)] != 0; };
  // The region of a cell is all of its class that joins it side by side. The window passes below
  // find the same cells, but take many passes over a large region; they are needed only for a
  // region small enough to give way, where their order tells which class it becomes.
  std::vector<uint16_t> seen(kCellCount, 0);
  uint16_t stamp = 0;
  std::vector<int> component;
  auto bigRegion = [&](int x, int y, int cls) {
    ++stamp;
    component.assign(1, CellIndex(x, y));
    seen[static_cast<size_t>(CellIndex(x, y))] = stamp;
    for (size_t head = 0; head < component.size(); ++head) {
      const int cx = component[head] / kMapHeight, cy = component[head] % kMapHeight;
      static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
      for (int d = 0; d < 4; ++d) {
        const int nx = cx + kDx[d], ny = cy + kDy[d];
        if (!InsideMap(nx, ny) || seen[static_cast<size_t>(CellIndex(nx, ny))] == stamp ||
            ClassAt(map, nx, ny) != cls)
          continue;
        seen[static_cast<size_t>(CellIndex(nx, ny))] = stamp;
        component.push_back(CellIndex(nx, ny));
      }
    }
    return component.size() >= 16;
  };

  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      if (visited[CellIndex(x, y)]) continue;
      if (bigRegion(x, y, ClassAt(map, x, y))) {
        const uint8_t ground = static_cast<uint8_t>(ClassAt(map, x, y) * 20);
        for (int i : component) {
          map.grid.cells[static_cast<size_t>(i)].ground = ground;
          visited[static_cast<size_t>(i)] = 1;
        }
        continue;
      }
      for (int i : region) marks[i] = 0;
      region.assign(1, CellIndex(x, y));
      marks[CellIndex(x, y)] = 1;
      const int cls = ClassAt(map, x, y);
      int other = -1;
      int xlo = x - 1, xhi = x + 1, ylo = y - 1, yhi = y + 1;
      auto clampWindow = [&] {
        xlo = Clamp(xlo, 0, kLast);
        xhi = Clamp(xhi, 0, kLast);
        ylo = Clamp(ylo, 0, kLast);
        yhi = Clamp(yhi, 0, kLast);
      };
      // Passes over a window that widens as the region grows, until a pass marks nothing. The
      // first other class met in this visiting order is what a small region becomes.
      for (bool grew = true; grew;) {
        grew = false;
        clampWindow();
        for (int yy = ylo; yy <= yhi; ++yy) {
          for (int xx = xlo; xx <= xhi; ++xx) {
            const int here = ClassAt(map, xx, yy);
            if (here != cls) {
              if (other < 0) other = here;
              continue;
            }
            if (marks[CellIndex(xx, yy)]) continue;
            if (!marked(xx + 1, yy) && !marked(xx - 1, yy) && !marked(xx, yy + 1) &&
                !marked(xx, yy - 1))
              continue;
            marks[CellIndex(xx, yy)] = 1;
            region.push_back(CellIndex(xx, yy));
            grew = true;
            if (xx == xlo) --xlo;
            if (xx == xhi) ++xhi;
            if (yy == ylo) --ylo;
            if (yy == yhi) ++yhi;
            clampWindow();
          }
        }
      }
      const int keep = region.size() >= 16 || other < 0 ? cls : other;
      for (int i : region) {
        map.grid.cells[static_cast<size_t>(i)].ground = static_cast<uint8_t>(keep * 20);
        visited[static_cast<size_t>(i)] = 1;
      }
    }
  }
  int land = 0;
  for (const Cell& c : map.grid.cells) land += c.ground >= 20;
  g.landCount = land;
}

int PlacePiece(Generator& g, int& x, int& y, int dir, int kind, char letter) {
  if (!InsideMap(x, y) || dir < 0 || dir > 7) return 0;
  const int cls = ClassAt(g.map, x, y);
  int wanted = 0;
  if (kind == kGroupMountains) {
    static constexpr int kMountainMask[7] = {0, 2, 4, 8, 0, 32, 64};
    wanted = cls >= 0 && cls < 7 ? kMountainMask[cls] : 0;
  } else if (cls == TERRAIN_SNOW) {
    wanted = 4;
  }
  const int variant = dir % 4;
  const ObjectRecord* primary =
      wanted ? PieceAfterFirst(kind, variant, [&](const ObjectRecord& r) { return r.terrainMask == wanted; })
             : nullptr;
  const ObjectRecord* fallback = PieceAfterFirst(kind, variant, [&](const ObjectRecord& r) {
    return r.terrainMask == 0xFE &&
           (letter == 0 || std::tolower(static_cast<unsigned char>(r.name[0])) == letter);
  });
  if (primary && CanPlace(g.map, *primary, x, y) == PlaceResult::kPlaced)
    g.Place(*primary, x, y);
  else if (fallback && CanPlace(g.map, *fallback, x, y) == PlaceResult::kPlaced)
    g.Place(*fallback, x, y);
  else
    return 0;
  x += kStepX[dir];
  y += kStepY[dir];
  return 1;
}

void PlaceRanges(Generator& g, int density, int kind) {
  MapModel& map = g.map;
  const bool trees = kind == kGroupTrees;
  int n = 0;
  for (const Cell& c : map.grid.cells) n += c.ground >= 20;
  n /= 40;
  ScaleByDensity(n, density);
  const int budget = n * 13;
  for (int used = 0; used < budget;) {
    int x, y, cls;
    for (;;) {
      x = RandomInt(g.random, 0, kLast);
      y = RandomInt(g.random, 0, kLast);
      cls = ClassAt(map, x, y);
      // Forests are rare on lava and in the desert.
      if (trees && cls == TERRAIN_LAVA && RandomInt(g.random, 0, 100) < 80) continue;
      if (trees && cls == TERRAIN_DESERT && RandomInt(g.random, 0, 100) < 70) continue;
      break;
    }
    int dir = RandomInt(g.random, 0, 3) * 2;
    if (RandomInt(g.random, 1, 100) <= 25) dir += 1;
    char letter = 0;
    if (trees) {
      letter = "apt"[RandomInt(g.random, 0, 2)];
      switch (cls) {
        case TERRAIN_DIRT: letter = y < 36 ? 'p' : 'a'; break;
        case TERRAIN_GRASS: letter = y < 36 ? 'p' : 't'; break;
        case TERRAIN_DESERT: letter = 'a'; break;
        case TERRAIN_SNOW: letter = 'p'; break;
        case TERRAIN_LAVA:
        case TERRAIN_SWAMP: letter = 't'; break;
        default: break;
      }
    }
    for (bool going = true; going;) {
      if (!PlacePiece(g, x, y, dir, kind, letter)) {
        used += 1;
        break;
      }
      used += 12;
      const int odd = dir & 1;
      const int stopBelow = trees ? (odd ? 30 : 10) : (odd ? 40 : 20);
      // The piece that ends a chain still makes the shift and turn draws of every piece.
      if (RandomInt(g.random, 1, 100) < stopBelow) going = false;
      int turnChance = 40;
      if (trees) {
        turnChance = 50;
        if (RandomInt(g.random, 1, 100) < 35) {
          x += dir < 4 ? 2 : -2;
          turnChance = 0;
        }
      }
      if (RandomInt(g.random, 1, 100) < turnChance) {
        if (RandomInt(g.random, 0, 1) == 1) {
          x += kTurnX1[dir];
          y += kTurnY1[dir];
          dir = (dir + 2) % 8;
        } else {
          x += kTurnX2[dir];
          y += kTurnY2[dir];
          dir = (dir + 6) % 8;
        }
      }
    }
  }
}

}  // namespace randmap
