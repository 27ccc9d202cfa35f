// Stand-in until the window toolkit draws real boxes: every box goes to the responder, and without
// one a question is answered yes and everything else OK.
#include "base/message_box.h"

namespace {
MessageResponder gResponder;
int gResult = 0;
constexpr int kIdOk = 30722;
constexpr int kIdYes = 30725;
}  // namespace

void SetMessageResponder(MessageResponder responder) { gResponder = std::move(responder); }

void ShowMessage(const char* text, int type, int, int) {
  int answer = gResponder ? gResponder(text, type) : (type == MSG_QUESTION ? kIdYes : kIdOk);
  if (type != MSG_HELP) gResult = answer;
}

bool AskYesNo(const char* question) {
  ShowMessage(question, MSG_QUESTION);
  return gResult == kIdYes;
}

int MessageResult() { return gResult; }
