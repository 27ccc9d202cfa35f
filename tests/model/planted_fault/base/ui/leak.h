// Planted fault for the layer check: the engine's toolkit reaching up into the editor and a backend.
#pragma once

#include "base/ui/window.h"
#include "editor/main_window.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
