// The problems found while a map is saved: collected during the save, shown one by one afterwards.
// They are advice only; a map is always written whatever they say.
#pragma once

#include <string>
#include <vector>

constexpr int kMaxProblems = 100;

// Empties the list (every save starts with this).
void ClearProblems();
// Appends a copy of the text; a list holding 100 problems drops further ones.
void AddProblem(const char* text);
// The texts collected so far, in the order they were added.
const std::vector<std::string>& Problems();
// Asks "<problem>\n\nПоказать следующую ошибку?" for each problem and stops at the first No.
void ShowProblems();
