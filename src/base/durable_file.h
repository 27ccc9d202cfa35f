// The durable writer belongs to the core library below base; this name stays for the engine's
// and the editor's sources.
#pragma once

#include "core/durable_file.h"
