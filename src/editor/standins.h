// The edit manager's stand-in until the editing screen exists: it opens as "editManager" and
// takes no event, so the window, the loop and every way out can already run.
#pragma once

#include "base/standins.h"

inline StandinManager* NewStandinEditManager() { return new StandinManager(KIND_EDITOR, "editManager"); }
