// The editing history behind Ctrl+Z and Ctrl+Y: the last changes to the map, each kept as the
// bytes it changed. A state is the map's cells, serials, placement counter, extra records, record
// count, format flag and information block flattened into one block; a step is the exclusive-or of
// two neighbouring states over the runs where they differ, so one step both undoes and redoes.
// The map's file name, snapshot and feature codes are no part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/map_model.h"

namespace history {

// One slot of the flattened record table: a length byte and room for the larger record.
constexpr size_t kRecordSlotBytes = 1 + kHeroRecordSize;
constexpr size_t kStateBytes = sizeof(MapGrid) + sizeof(uint16_t) + sizeof(uint32_t) + 1 + sizeof(MapInfo) +
                               kRecordSlots * kRecordSlotBytes;

// Writes the map's state into `out` (kStateBytes) and reads it back.
void Flatten(const MapModel& map, uint8_t* out);
void Unflatten(const uint8_t* state, MapModel& map);

class History {
 public:
  static constexpr size_t kMaxSteps = 100;
  // All the history holds, the two states included. Steps that each change nearly the whole map go
  // from the oldest end once this is reached, so fewer than kMaxSteps may be kept then.
  static constexpr size_t kMaxBytes = 7u << 20;

  History();

  // A fresh history whose present state is the map's.
  void Reset(const MapModel& map);
  // Compares the map with the present state; when they differ, the difference becomes the newest
  // step (dropping the steps that had been undone) and the map's state the present. True then.
  bool Record(const MapModel& map);
  // Whether the map differs from the present state.
  bool Differs(const MapModel& map);
  // Steps back (forward) one change and puts that state into the map; false with nothing to undo
  // (redo). Record pending changes first: the map is taken to be in the present state.
  bool Undo(MapModel& map);
  bool Redo(MapModel& map);

  // The map as it was last saved (or loaded) is the present state; AtSaved tells whether the
  // present state is that one again, by whatever steps it was reached. A Reset forgets it.
  void MarkSaved();
  bool AtSaved() const { return hasSaved_ && saved_ == present_; }

  size_t UndoSteps() const { return position_; }
  size_t RedoSteps() const { return steps_.size() - position_; }
  // Bytes held: the steps' stored differences and the state buffers.
  size_t MemoryBytes() const;

 private:
  // Runs as (gap since the previous run's end, length) in variable-length numbers, each followed
  // by the run's exclusive-or bytes.
  struct Step {
    std::vector<uint8_t> code;
  };
  static void Apply(const Step& step, uint8_t* state);
  Step Difference(const uint8_t* a, const uint8_t* b) const;
  void Trim();

  std::vector<uint8_t> present_;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t> saved_;
  bool hasSaved_ = false;
  std::deque<Step> steps_;
  size_t position_ = 0;  // steps_[0, position_) are done
  size_t stepBytes_ = 0;
};

}  // namespace history
