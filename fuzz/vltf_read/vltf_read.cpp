// Fuzz target of the project file reader. Any input must read without a crash, a leak or a read
// out of bounds. When a tree results it is written back and read again: the second tree must
// equal the first (reals as the writer keeps them, in six significant digits) and writing it
// again must give the same bytes. The token reader walks the same input.

#include "vorlen/core/VLFQuickReader.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace vorlen;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "vltf_read: %s\n", what);
    std::abort();
}

std::string writeTree(const VLSObject* root, float version) {
    VLFWriter writer(nullptr, version);
    writer.setRoot(const_cast<VLSObject*>(root));
    std::ostringstream stream;
    if (!writer.write(stream))
        fail("writing to memory failed");
    return std::move(stream).str();
}

// The real that reading the writer's text of value gives.
bool sameReal(double first, double second) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", first);
    const double expected = std::strtod(text, nullptr);
    if (std::isnan(expected))
        return std::isnan(second) && std::signbit(expected) == std::signbit(second);
    return expected == second && std::signbit(expected) == std::signbit(second);
}

bool sameTree(const VLSObject* a, const VLSObject* b) {
    if (const auto* da = dynamic_cast<const VLSCodeDictionary*>(a)) {
        const auto* db = dynamic_cast<const VLSCodeDictionary*>(b);
        if (!db)
            return false;
        const auto ea = da->createSortedKeyValues();
        const auto eb = db->createSortedKeyValues();
        // The reader never stores an empty entry.
        for (const auto& e : ea) {
            if (!e.second)
                fail("the reader stored an empty dictionary entry");
        }
        if (ea.size() != eb.size())
            return false;
        for (std::size_t i = 0; i < ea.size(); ++i) {
            if (ea[i].first != eb[i].first || !sameTree(ea[i].second, eb[i].second))
                return false;
        }
        return true;
    }
    if (const auto* aa = dynamic_cast<const VLSArray*>(a)) {
        const auto* ab = dynamic_cast<const VLSArray*>(b);
        if (!ab || aa->count() != ab->count())
            return false;
        for (std::size_t i = 0; i < aa->count(); ++i) {
            if (!sameTree(aa->getObjectAtIndex(i), ab->getObjectAtIndex(i)))
                return false;
        }
        return true;
    }
    if (const auto* sa = dynamic_cast<const VLSString*>(a)) {
        const auto* sb = dynamic_cast<const VLSString*>(b);
        return sb && sa->getString() == sb->getString();
    }
    if (const auto* na = dynamic_cast<const VLSNumber*>(a)) {
        const auto* nb = dynamic_cast<const VLSNumber*>(b);
        if (!nb || na->getKind() != nb->getKind())
            return false;
        switch (na->getKind()) {
        case VLSNumber::kBoolean:
            return na->getBoolean() == nb->getBoolean();
        case VLSNumber::kLong:
            return na->getUnsignedInteger() == nb->getUnsignedInteger();
        case VLSNumber::kDouble:
            return sameReal(na->getDouble(), nb->getDouble());
        default:
            fail("the reader made a number of a kind it never makes");
        }
    }
    fail("the reader made a value of an unknown class");
}

void walkTokens(const char* data, std::size_t size) {
    VLFQuickReader reader;
    reader.openData(data, size);
    // Every step consumes input, so the walk ends within size steps.
    for (std::size_t steps = 0; reader.readNext(); ++steps) {
        if (steps > size + 1)
            fail("the token reader does not advance");
        if (reader.peekChar() != '[' && !reader.skipChar())
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    {
        VLFReader first;
        first.readData(bytes, size);
        if (const VLSObject* root = first.getRoot()) {
            const std::string written = writeTree(root, first.getVersion());
            VLFReader second;
            second.readData(written.data(), written.size());
            if (!second.getRoot())
                fail("the written tree reads back as nothing");
            if (!sameTree(root, second.getRoot()))
                fail("the written tree reads back different");
            if (writeTree(second.getRoot(), second.getVersion()) != written)
                fail("writing the tree read back gives other bytes");
        }
    }
    walkTokens(bytes, size);
    // Nothing above autoreleases outside a read, but keep the process clean between inputs.
    VLSAutoreleasePool::drainBottomPool();
    return 0;
}
