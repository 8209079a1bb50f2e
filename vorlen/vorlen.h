#pragma once

// Umbrella header: every public header of the player.

#include "vorlen/core/VLSLimits.h"
