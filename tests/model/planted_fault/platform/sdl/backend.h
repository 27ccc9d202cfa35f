// A backend may use the engine: the layer check leaves this folder alone.
#pragma once

#include <SDL.h>

#include "base/display.h"
#include "platform/platform.h"
