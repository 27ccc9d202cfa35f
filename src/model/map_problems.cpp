#include "model/map_problems.h"

#include "base/message_box.h"
#include "core/text.h"

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

void ClearProblems() { List().clear(); }

void AddProblem(const char* text) {
  if (List().size() >= kMaxProblems) return;
  List().emplace_back(text ? text : "");
}

const std::vector<std::string>& Problems() { return List(); }

void ShowProblems() {
  // A copy: whoever answers the question may save again and so refill the list.
  const std::vector<std::string> problems = List();
  for (const std::string& problem : problems) {
    std::string question = problem + "\n\nПоказать следующую ошибку?"_cp;
    if (!AskYesNo(question.c_str())) break;
  }
}
