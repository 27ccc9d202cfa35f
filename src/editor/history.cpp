#include "editor/history.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace history {

namespace {

static_assert(std::is_trivially_copyable_v<MapGrid> && sizeof(MapGrid) == kCellCount * (kCellBytes + kSerialBytes));
static_assert(std::is_trivially_copyable_v<MapInfo> && sizeof(MapInfo) == MapInfo::kBytes);

// Differences closer than this are kept as one run: a run's header costs about two bytes.
constexpr size_t kMergeGap = 3;

void PutNumber(std::vector<uint8_t>& out, size_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

size_t GetNumber(const uint8_t*& p) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    n |= static_cast<size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

// The first index at or after i where a and b differ, or `size`. Equal stretches go by in blocks
// the library compares at its widest, the last block and what follows it by words, then bytes.
size_t NextDifference(const uint8_t* a, const uint8_t* b, size_t i, size_t size) {
  while (i + 2048 <= size && std::memcmp(a + i, b + i, 2048) == 0) i += 2048;
  while (i + 64 <= size && std::memcmp(a + i, b + i, 64) == 0) i += 64;
  while (i + 8 <= size) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) break;
    i += 8;
  }
  while (i < size && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

namespace {

// What follows the grid in a state: counter, record count, format flag, information, records.
void FlattenTail(const MapModel& map, uint8_t* out) {
  std::memcpy(out, &map.placementCounter, sizeof map.placementCounter);
  out += sizeof map.placementCounter;
  std::memcpy(out, &map.recordCount, sizeof map.recordCount);
  out += sizeof map.recordCount;
  *out++ = map.formatFlag;
  std::memcpy(out, &map.info, sizeof(MapInfo));
  out += sizeof(MapInfo);
  for (const std::vector<uint8_t>& record : map.records) {
    // Records are town (70 bytes) or hero (75 bytes) records; nothing makes a longer one. A slot is
    // cleared whole (its size known when compiled), then the record goes in.
    const size_t n = std::min(record.size(), kRecordSlotBytes - 1);
    std::memset(out, 0, kRecordSlotBytes);
    out[0] = static_cast<uint8_t>(n);
    if (n) std::memcpy(out + 1, record.data(), n);
    out += kRecordSlotBytes;
  }
}

}  // namespace

void Flatten(const MapModel& map, uint8_t* out) {
  std::memcpy(out, &map.grid, sizeof(MapGrid));
  FlattenTail(map, out + sizeof(MapGrid));
}

namespace {

void UnflattenTail(const uint8_t* in, MapModel& map) {
  std::memcpy(&map.placementCounter, in, sizeof map.placementCounter);
  in += sizeof map.placementCounter;
  std::memcpy(&map.recordCount, in, sizeof map.recordCount);
  in += sizeof map.recordCount;
  map.formatFlag = *in++;
  std::memcpy(&map.info, in, sizeof(MapInfo));
  in += sizeof(MapInfo);
  for (std::vector<uint8_t>& record : map.records) {
    const size_t n = std::min<size_t>(in[0], kRecordSlotBytes - 1);
    if (n == 0) {
      std::vector<uint8_t>().swap(record);
    } else {
      record.assign(in + 1, in + 1 + n);
    }
    in += kRecordSlotBytes;
  }
}

}  // namespace

void Unflatten(const uint8_t* in, MapModel& map) {
  std::memcpy(&map.grid, in, sizeof(MapGrid));
  UnflattenTail(in + sizeof(MapGrid), map);
}

History::History() : present_(kStateBytes), scratch_(kStateBytes) {}

void History::Reset(const MapModel& map) {
  steps_.clear();
  position_ = 0;
  stepBytes_ = 0;
  hasSaved_ = false;
  Flatten(map, present_.data());
}

void History::MarkSaved() {
  saved_ = present_;
  hasSaved_ = true;
}

// The map's grid is compared where it lies; only the rest of its state is flattened first.
bool History::Differs(const MapModel& map) {
  if (std::memcmp(&map.grid, present_.data(), sizeof(MapGrid)) != 0) return true;
  FlattenTail(map, scratch_.data() + sizeof(MapGrid));
  return std::memcmp(scratch_.data() + sizeof(MapGrid), present_.data() + sizeof(MapGrid),
                     kStateBytes - sizeof(MapGrid)) != 0;
}

void History::AddDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t to, size_t& end) {
  std::vector<uint8_t>& code = code_;  // grows once, then serves every step
  size_t i = NextDifference(a, b, from, to);
  while (i < to) {
    const size_t start = i;
    size_t last = i;  // last differing byte of the run
    for (;;) {
      // A difference within kMergeGap bytes of the last one belongs to the run.
      const size_t near = std::min(last + 1 + kMergeGap, to);
      size_t next = last + 1;
      while (next < near && a[next] == b[next]) ++next;
      if (next < near) {
        last = next;
        continue;
      }
      i = NextDifference(a, b, near, to);
      break;
    }
    const size_t length = last + 1 - start;
    PutNumber(code, start - end);
    PutNumber(code, length);
    const size_t at = code.size();
    code.resize(at + length);
    for (size_t k = 0; k < length; ++k) code[at + k] = static_cast<uint8_t>(a[start + k] ^ b[start + k]);
    end = last + 1;
  }
}

void History::ApplyTo(const Step& step, uint8_t* state) {
  const uint8_t* p = step.code.data();
  const uint8_t* const stop = p + step.code.size();
  size_t at = 0;
  while (p < stop) {
    at += GetNumber(p);
    const size_t length = GetNumber(p);
    for (size_t k = 0; k < length; ++k) state[at + k] ^= p[k];
    p += length;
    at += length;
  }
}

void History::Apply(const Step& step, uint8_t* state, MapModel& map) {
  uint8_t* const grid = reinterpret_cast<uint8_t*>(&map.grid);
  const uint8_t* p = step.code.data();
  const uint8_t* const stop = p + step.code.size();
  size_t at = 0;
  bool tail = false;
  while (p < stop) {
    at += GetNumber(p);
    const size_t length = GetNumber(p);
    for (size_t k = 0; k < length; ++k) state[at + k] ^= p[k];
    // The map is in the state before the step: only the runs the step changes change in it.
    if (at < sizeof(MapGrid)) {
      const size_t inGrid = std::min(length, sizeof(MapGrid) - at);
      std::memcpy(grid + at, state + at, inGrid);
    }
    tail = tail || at + length > sizeof(MapGrid);
    p += length;
    at += length;
  }
  if (tail) UnflattenTail(state + sizeof(MapGrid), map);
}

bool History::Record(const MapModel& map) {
  // One pass over the present state and the map finds whether they differ and where: the grid
  // where it lies, the rest flattened. The present state then takes the differences in place.
  code_.clear();
  size_t end = 0;
  AddDifference(present_.data(), reinterpret_cast<const uint8_t*>(&map.grid), 0, sizeof(MapGrid), end);
  FlattenTail(map, scratch_.data() + sizeof(MapGrid));
  AddDifference(present_.data(), scratch_.data(), sizeof(MapGrid), kStateBytes, end);
  if (code_.empty()) return false;
  Step step;
  step.code.assign(code_.begin(), code_.end());
  ApplyTo(step, present_.data());
  while (steps_.size() > position_) {
    stepBytes_ -= steps_.back().code.capacity();
    steps_.pop_back();
  }
  stepBytes_ += step.code.capacity();
  steps_.push_back(std::move(step));
  ++position_;
  Trim();
  return true;
}

void History::Trim() {
  while (!steps_.empty() && (steps_.size() > kMaxSteps || MemoryBytes() > kMaxBytes)) {
    stepBytes_ -= steps_.front().code.capacity();
    steps_.pop_front();
    if (position_) --position_;
  }
}

bool History::Undo(MapModel& map) {
  if (position_ == 0) return false;
  --position_;
  Apply(steps_[position_], present_.data(), map);
  return true;
}

bool History::Redo(MapModel& map) {
  if (position_ == steps_.size()) return false;
  Apply(steps_[position_], present_.data(), map);
  ++position_;
  return true;
}

size_t History::MemoryBytes() const {
  return stepBytes_ + present_.capacity() + scratch_.capacity() + code_.capacity() + saved_.capacity() +
         steps_.size() * sizeof(Step);
}

}  // namespace history
