/*
 * Keeps map changes as byte differences and walks along them in both directions. Flatten turns the
 * map into one block of fixed size; Record compares that block with present_, stores the
 * difference as a step and makes the new block the present one. Undo and Redo apply a step to
 * present_ and then write the result into the map.
 */
#include "editor/history.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace history {

namespace {

// The structures are copied and compared as raw bytes. The size check rules out padding, whose
// stray values would look like changes.
static_assert(std::is_trivially_copyable_v<MapGrid> && sizeof(MapGrid) == kCellCount * (kCellBytes + kSerialBytes));
static_assert(std::is_trivially_copyable_v<MapInfo> && sizeof(MapInfo) == MapInfo::kBytes);

// Differences closer than this are kept as one run: a run's header costs about two bytes.
constexpr size_t kMergeGap = 3;

// Seven bits go into each byte, lowest first, and a set high bit says that more follow: 300
// becomes 0xAC 0x02.
void PutNumber(std::vector<uint8_t>& out, size_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

// Reverses PutNumber and leaves p behind the number: 0xAC 0x02 gives 44 + (2 << 7) = 300. There is
// no end check, so p must stand at a complete number.
size_t GetNumber(const uint8_t*& p) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    n |= static_cast<size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

// The first index at or after i where a and b differ, or `size`.
size_t NextDifference(const uint8_t* a, const uint8_t* b, size_t i, size_t size) {
  while (i + 8 <= size) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    // The block that differs is left to the byte loop, which finds the exact index.
    if (x != y) break;
    i += 8;
  }
  while (i < size && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

void Flatten(const MapModel& map, uint8_t* out) {
  std::memcpy(out, &map.grid, sizeof(MapGrid));
  out += sizeof(MapGrid);
  std::memcpy(out, &map.placementCounter, sizeof map.placementCounter);
  out += sizeof map.placementCounter;
  std::memcpy(out, &map.recordCount, sizeof map.recordCount);
  out += sizeof map.recordCount;
  *out++ = map.formatFlag;
  std::memcpy(out, &map.info, sizeof(MapInfo));
  out += sizeof(MapInfo);
  for (const std::vector<uint8_t>& record : map.records) {
    // Records are town (70 bytes) or hero (75 bytes) records; nothing makes a longer one.
    const size_t n = std::min(record.size(), kRecordSlotBytes - 1);
    out[0] = static_cast<uint8_t>(n);
    if (n) std::memcpy(out + 1, record.data(), n);
    // The rest of the slot is zeroed because the buffers are reused: bytes of an earlier, longer
    // record would otherwise count as a difference.
    std::memset(out + 1 + n, 0, kRecordSlotBytes - 1 - n);
    out += kRecordSlotBytes;
  }
}

void Unflatten(const uint8_t* in, MapModel& map) {
  std::memcpy(&map.grid, in, sizeof(MapGrid));
  in += sizeof(MapGrid);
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
      // Swapping with an empty vector also gives up the record's memory, which clear() would keep.
      std::vector<uint8_t>().swap(record);
    } else {
      record.assign(in + 1, in + 1 + n);
    }
    in += kRecordSlotBytes;
  }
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

// Leaves the flattened map in scratch_, which Record relies on right afterwards.
bool History::Differs(const MapModel& map) {
  Flatten(map, scratch_.data());
  return std::memcmp(scratch_.data(), present_.data(), kStateBytes) != 0;
}

History::Step History::Difference(const uint8_t* a, const uint8_t* b) const {
  Step step;
  size_t end = 0;  // end of the previous run
  size_t i = NextDifference(a, b, 0, kStateBytes);
  while (i < kStateBytes) {
    const size_t start = i;
    size_t last = i;  // last differing byte of the run
    for (;;) {
      const size_t next = NextDifference(a, b, last + 1, kStateBytes);
      // Differences at 10 and 13 are 3 apart and share a run, the equal bytes between them stored
      // as zeros; 10 and 14 start separate runs.
      if (next >= kStateBytes || next - last > kMergeGap) {
        i = next;
        break;
      }
      last = next;
    }
    const size_t length = last + 1 - start;
    // If bytes 10, 13 and 20 differ, the pairs are (10, 4) and (6, 1), since the first run ends at
    // 14.
    PutNumber(step.code, start - end);
    PutNumber(step.code, length);
    const size_t at = step.code.size();
    step.code.resize(at + length);
    for (size_t k = 0; k < length; ++k) step.code[at + k] = static_cast<uint8_t>(a[start + k] ^ b[start + k]);
    end = last + 1;
  }
  step.code.shrink_to_fit();
  return step;
}

void History::Apply(const Step& step, uint8_t* state) {
  const uint8_t* p = step.code.data();
  const uint8_t* const stop = p + step.code.size();
  size_t at = 0;
  while (p < stop) {
    at += GetNumber(p);
    const size_t length = GetNumber(p);
    // Exclusive-or is its own inverse, so the same step leads from either neighbouring state to
    // the other.
    for (size_t k = 0; k < length; ++k) state[at + k] ^= p[k];
    p += length;
    at += length;
  }
}

bool History::Record(const MapModel& map) {
  if (!Differs(map)) return false;
  Step step = Difference(present_.data(), scratch_.data());
  // The undone steps lead on from a state that the new change replaces, so they go first.
  while (steps_.size() > position_) {
    stepBytes_ -= steps_.back().code.capacity();
    steps_.pop_back();
  }
  // The capacity has to be read before the move takes the bytes out of step.
  stepBytes_ += step.code.capacity();
  steps_.push_back(std::move(step));
  ++position_;
  // The old state lands in scratch_, where the next comparison may overwrite it.
  present_.swap(scratch_);
  Trim();
  return true;
}

void History::Trim() {
  while (!steps_.empty() && (steps_.size() > kMaxSteps || MemoryBytes() > kMaxBytes)) {
    stepBytes_ -= steps_.front().code.capacity();
    steps_.pop_front();
    // Removing the front step shifts the indexes down by one, and position_ must follow.
    if (position_) --position_;
  }
}

bool History::Undo(MapModel& map) {
  if (position_ == 0) return false;
  --position_;
  // Step k joins states k and k + 1, so undo lowers position_ before using it and Redo raises it
  // afterwards.
  Apply(steps_[position_], present_.data());
  Unflatten(present_.data(), map);
  return true;
}

bool History::Redo(MapModel& map) {
  if (position_ == steps_.size()) return false;
  Apply(steps_[position_], present_.data());
  ++position_;
  Unflatten(present_.data(), map);
  return true;
}

size_t History::MemoryBytes() const {
  return stepBytes_ + present_.capacity() + scratch_.capacity() + saved_.capacity() + steps_.size() * sizeof(Step);
}

}  // namespace history
