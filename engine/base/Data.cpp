#include "engine/base/Data.h"

namespace vorlen::engine {

Data* Data::create(const unsigned char* bytes, std::size_t size) {
    auto* result = new Data(size ? std::vector<unsigned char>(bytes, bytes + size)
                                 : std::vector<unsigned char>());
    result->autorelease();
    return result;
}

} // namespace vorlen::engine
