// Planted fault for the layer check: the core reaching up into the model.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "model/map_model.h"
