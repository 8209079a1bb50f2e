#pragma once

// The class codes of project files and the factory that makes an instance from a code.
//
// The table lists every class code with its class name, in this order: graphics 1000-1021,
// actions and observers 2001-2064, media holders and tables 3001-3007, script syntax-tree nodes
// 4001-4021, script values 5001-5009. Each entry that names a class which exists carries its
// maker; an entry without one creates nothing. Adding a class means giving its entry a maker
// in VLSClassFactory.cpp, nothing else.
//
// Codes 2051 and 2060 both make a VLSScreenCaptureAction; the name gives 2060 (the name map is
// built in table order and a later code wins).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlen {

class VLSObjectValue;
class VLSResource;

class VLSClassFactory {
public:
    using ResourceMaker = VLSResource* (*)();
    using ValueMaker = VLSObjectValue* (*)();

    struct Entry {
        std::uint32_t code;
        const char* name;
        // Builds the resource with null properties; null while the class does not exist.
        ResourceMaker makeResource;
        // For script values (not resources): a value from the class's pool.
        ValueMaker makeValue;
    };

    static constexpr std::uint32_t kFirstValueCode = 5001;
    static constexpr std::uint32_t kLastValueCode = 5009;

    // Every entry, in table order.
    static std::span<const Entry> entries();
    // The entry of a code, or null for a code that is not in the table.
    static const Entry* entryForClassCode(std::uint32_t code);

    // The code of the class with that name, or 0 for a name that is not in the table. The
    // name map is built on the first call and kept for the life of the process; it is not
    // locked (everything runs on the engine's thread).
    static std::uint32_t classCodeForClassName(std::string_view name);
    // The class name of a code, or null for a code that is not in the table.
    static const char* classNameForClassCode(std::uint32_t code);

    // A new resource of the class with that code (its constructor with null properties), or
    // null: for a code not in the table, for a code whose class does not exist, and for the
    // script-value codes 5001-5009, which are not resources (see allocValueForClassCode).
    static VLSResource* allocForClassCode(std::uint32_t code);
    // A new script value for the codes 5001-5009 (one reference, for the caller), or null.
    static VLSObjectValue* allocValueForClassCode(std::uint32_t code);
    // True when a code creates a resource (it is in the table and its class exists).
    static bool isResourceCode(std::uint32_t code);

    // A maker for entries of classes that exist: new T(nullptr).
    template <typename T>
    static VLSResource* make() {
        return new T(nullptr);
    }
    // A maker for script values: T::newValue() from the class's pool, its reference handed
    // over.
    template <typename T>
    static VLSObjectValue* makeValue() {
        return T::newValue().detach();
    }
};

} // namespace vorlen
