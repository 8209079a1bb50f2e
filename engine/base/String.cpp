/*
 * Builds a string on the heap and passes it through autoreleased() before returning it.
 */
#include "engine/base/String.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

String* String::create(std::string value) {
    auto* result = new String(std::move(value));
    return autoreleased(result);
}

} // namespace vorlen::engine
