#pragma once

// Root of the reference-counted value objects (numbers, strings, arrays, null, dictionaries).
// Independent of the engine's object base: these values have their own count and their own
// autorelease pools (VLSAutoreleasePool).

#include "vorlen/core/VLSObjectMemory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace vorlen {

class VLSObject {
public:
    VLSObject() = default;
    // A copy is a new object: it starts with a count of 1 of its own.
    VLSObject(const VLSObject&) {}
    VLSObject& operator=(const VLSObject&) { return *this; }

    // Process-wide constant naming the class. Dictionaries do not override it and report
    // "VLSObject"; the file writer relies on that to recognise them.
    virtual const std::string& getClassName() const;
    virtual ~VLSObject();

    static const std::string& className();

    // Value objects take their memory from VLSObjectMemory. Deleting through the virtual
    // destructor passes the size of the object's own class.
    static void* operator new(std::size_t size) { return VLSObjectMemory::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        VLSObjectMemory::deallocate(memory, size);
    }
    // Over-aligned subclasses use the global allocator.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);
    }

    // Adds 1 to the count.
    void retain() { ++m_referenceCount; }
    // Subtracts 1; when the count was 1 or less before the call the object is destroyed.
    // Permanent objects (the shared null) are never destroyed.
    void release() {
        if (m_referenceCount > 1)
            --m_referenceCount;
        else
            releaseLast();
    }
    // Hands the caller's reference to the innermost autorelease pool (the bottom pool when none
    // is open, see VLSAutoreleasePool) and returns this.
    VLSObject* autorelease();

    std::int32_t getReferenceCount() const { return m_referenceCount; }

protected:
    // Marks the object as never destroyed by release(); used by shared instances.
    void makePermanent() { m_permanent = true; }

private:
    // release() of the last reference: destroys the object unless it is permanent.
    void releaseLast();

    std::int32_t m_referenceCount = 1;
    bool m_permanent = false;
};

} // namespace vorlen
