// Planted fault for the layer check: the model showing a message box.
#pragma once

#include <string>

#include "base/message_box.h"
#include "core/text.h"
#include "model/map_model.h"
