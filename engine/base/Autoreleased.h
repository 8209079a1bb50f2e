#pragma once

// Factory helper of the engine's create functions: makes a T, runs its initialiser and returns
// the object autoreleased, or releases it and returns null when the initialiser fails.

#include <new>

namespace vorlen::engine {

template <typename T, typename Init>
T* makeAutoreleased(Init&& init) {
    T* object = new (std::nothrow) T();
    if (!object)
        return nullptr;
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace vorlen::engine
