// The code page 1251 texts belong to the core library below base; this name stays for the engine's
// and the editor's sources.
#pragma once

#include "core/text.h"
