// Message boxes: a text in a small window from one of the layouts "evntwin0.bin".."evntwin7.bin",
// with the buttons its type asks for.
#pragma once

#include <cstdint>
#include <functional>

// Box types: 1 OK, 2 Yes/No, 3 Cancel/OK, 4 help text (any click closes), 5 OK, 6 Cancel,
// 7 Yes/No/Cancel (Enter answers Yes, Escape Cancel).
enum MessageType : int {
  MSG_INFO = 1,
  MSG_QUESTION = 2,
  MSG_CONFIRM = 3,
  MSG_HELP = 4,
  MSG_INFO2 = 5,
  MSG_NOTICE = 6,
  MSG_YES_NO_CANCEL = 7,
};

// Shows the box and waits; afterwards MessageResult() holds the id of the closing button
// (type 4 leaves it unchanged). x, y of -1 mean the default position.
void ShowMessage(const char* text, int type, int x = -1, int y = -1);
// ShowMessage of type 2; true when the answer was ID_YES.
[[nodiscard]] bool AskYesNo(const char* question);
// ShowMessage of type 7: ID_YES, ID_NO or ID_CANCEL.
int AskYesNoCancel(const char* question);
// The id of the button that closed the last box (the screen manager's result field).
int MessageResult();

// Where no one can answer (the command-line tool, tests), a responder takes the box instead of the
// screen: it receives the text and type and returns the id of the button "pressed". An empty
// function restores the real boxes.
using MessageResponder = std::function<int(const char* text, int type)>;
void SetMessageResponder(MessageResponder responder);
