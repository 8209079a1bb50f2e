#pragma once

// A block of bytes held by the engine (the data entries of property lists, such as an image
// embedded in a particle definition).

#include "engine/base/Object.h"

#include <cstddef>
#include <vector>

namespace vorlen::engine {

class Data : public Object {
public:
    Data() = default;
    explicit Data(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    // A new autoreleased block holding a copy of the bytes.
    static Data* create(const unsigned char* bytes, std::size_t size);

    const std::vector<unsigned char>& getBytes() const { return m_bytes; }
    // Null when empty.
    const unsigned char* data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace vorlen::engine
