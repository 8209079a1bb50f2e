#pragma once

// Every fixed limit of the player, in one place.

#include <cstddef>

namespace vorlen {

} // namespace vorlen
