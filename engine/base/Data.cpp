#include "engine/base/Data.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

Data* Data::create(const unsigned char* bytes, std::size_t size) {
    auto* result = new Data(size ? std::vector<unsigned char>(bytes, bytes + size)
                                 : std::vector<unsigned char>());
    return autoreleased(result);
}

} // namespace vorlen::engine
