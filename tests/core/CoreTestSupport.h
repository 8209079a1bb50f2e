#pragma once

// Helpers shared by the tests of core/.

#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSObject.h"

#include <gtest/gtest.h>

namespace vorlen::test {

// A value object that counts its destructions.
class Probe : public VLSObject {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Every test runs inside its own pool, so factories' results are released when it ends.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_depth = VLSAutoreleasePool::openPoolCount();
        VLSAutoreleasePool::pushPool();
    }
    void TearDown() override {
        VLSAutoreleasePool::popPool();
        EXPECT_EQ(VLSAutoreleasePool::openPoolCount(), m_depth) << "a pool was left open";
    }

private:
    int m_depth = 0;
};

} // namespace vorlen::test

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstdio>
#include <string>

namespace vorlen::test {

// A compact, exact description of a tree, for comparisons:
//   dictionary D{key:value,...} with hex keys, array A[...], string S"...", boolean Bt/Bf,
//   integers I<kind>:<decimal>, reals R<kind>:<%.17g>, null object -.
inline std::string describe(const VLSObject* object) {
    if (!object)
        return "-";
    if (auto* string = dynamic_cast<const VLSString*>(object))
        return "S\"" + string->getString() + "\"";
    if (auto* number = dynamic_cast<const VLSNumber*>(object)) {
        if (number->isKindOfBoolean())
            return number->getBoolean() ? "Bt" : "Bf";
        char text[64];
        if (number->isKindOfReal())
            std::snprintf(text, sizeof text, "R%d:%.17g", number->getKind(), number->getDouble());
        else
            std::snprintf(text, sizeof text, "I%d:%s", number->getKind(),
                          number->getString(false).c_str());
        return text;
    }
    if (auto* array = dynamic_cast<const VLSArray*>(object)) {
        std::string text = "A[";
        for (std::size_t i = 0; i < array->count(); ++i)
            text += (i ? "," : "") + describe(array->getObjectAtIndex(i));
        return text + "]";
    }
    if (auto* dictionary = dynamic_cast<const VLSCodeDictionary*>(object)) {
        std::string text = "D{";
        bool first = true;
        for (const auto& [key, value] : dictionary->entries()) {
            if (!value)
                continue;
            char code[16];
            std::snprintf(code, sizeof code, "%x", key);
            text += (first ? "" : ",") + std::string(code) + ":" + describe(value);
            first = false;
        }
        return text + "}";
    }
    return "?" + object->getClassName();
}

} // namespace vorlen::test
