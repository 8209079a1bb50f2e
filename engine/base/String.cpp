#include "engine/base/String.h"

namespace vorlen::engine {

String* String::create(std::string value) {
    auto* result = new String(std::move(value));
    result->autorelease();
    return result;
}

} // namespace vorlen::engine
