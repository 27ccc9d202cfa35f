// The problems found while a map is saved: collected by the pre-save adjustments and the table
// checks, shown by the editor one by one once the file is written. They are advice only; a map is
// always written whatever they say.
#pragma once

#include <string>
#include <vector>

constexpr int kMaxProblems = 100;

class MapProblems {
 public:
  // Appends a copy of the text; a list holding 100 problems drops further ones.
  void Add(const char* text);
  void Clear() { texts_.clear(); }
  bool Empty() const { return texts_.empty(); }
  // The texts collected so far, in the order they were added.
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};
