/*
 * Stores problem texts up to the limit, null as empty.
 */
#include "model/map_problems.h"

void MapProblems::Add(const char* text) {
  if (texts_.size() >= kMaxProblems) return;
  texts_.emplace_back(text ? text : "");
}
