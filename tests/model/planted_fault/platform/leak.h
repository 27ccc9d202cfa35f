// Planted fault for the layer check: the platform interface using the engine.
#pragma once

#include "base/display.h"
#include "core/text.h"
#include "platform/platform.h"
