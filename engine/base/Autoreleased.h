#pragma once

// Factory helpers of the engine's create functions: they hand a new object's reference (+1) to
// the release pool and return the object.

#include "engine/base/Ref.h"

#include <new>

namespace vorlen::engine {

// The object, autoreleased; null stays null.
template <typename T>
T* autoreleased(T* object) {
    if (object)
        object->autorelease(); // the caller's +1 goes to the pool
    return object;
}

// Makes a T and runs its initialiser: the object autoreleased, or null (the object released)
// when the initialiser fails.
template <typename T, typename Init>
T* makeAutoreleased(Init&& init) {
    Ref<T> object = adoptRef(new (std::nothrow) T());
    if (!object || !init(*object))
        return nullptr;
    return autoreleased(object.detach());
}

} // namespace vorlen::engine
