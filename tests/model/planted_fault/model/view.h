// Planted fault for the layer check: the model drawing through SDL.
#pragma once

#include <SDL.h>
#include <sys/stat.h>
