/*
 * Checks that the coder shares ownership of its root through reference counts: storing an object
 * takes a reference, and replacing it or destroying the coder gives it back. Factory results carry
 * one reference that the fixture's pool drops at the end of the test, so a count of 2 means pool
 * plus coder.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLFCoder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::Probe;

class VLFCoderTest : public test::PoolTest {};

TEST_F(VLFCoderTest, HoldsTheDictionaryWithAReference) {
    VLSCodeDictionary* first = VLSCodeDictionary::dictionary();
    {
        VLFCoder coder(first, 2.0f);
        EXPECT_EQ(coder.getVersion(), 2.0f);
        EXPECT_EQ(coder.getDictionary(), first);
        EXPECT_EQ(first->getReferenceCount(), 2);
        VLSCodeDictionary* second = VLSCodeDictionary::dictionary();
        coder.setDictionary(second);
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(second->getReferenceCount(), 2);
        // Setting the dictionary already held must leave its count unchanged.
        coder.setDictionary(second);
        EXPECT_EQ(second->getReferenceCount(), 2);
        coder.setDictionary(first);
    }
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST_F(VLFCoderTest, DestructionReleasesTheRoot) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    {
        VLFCoder coder(nullptr, 1.0f);
        EXPECT_EQ(coder.getDictionary(), nullptr);
        coder.setRoot(probe);
        // Gives up the test's own reference, so the coder's is the last one keeping the probe
        // alive.
        probe->release();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

// A root that is not a dictionary is kept, but never handed out as one.
TEST_F(VLFCoderTest, NonDictionaryRootIsNotADictionary) {
    VLFCoder coder(nullptr, 1.0f);
    VLSString* text = VLSString::stringWithString("root");
    coder.setRoot(text);
    EXPECT_EQ(coder.getRoot(), text);
    EXPECT_EQ(coder.getDictionary(), nullptr);
    // Clearing the dictionary drops the root's reference even though that root is a string.
    coder.setDictionary(nullptr);
    EXPECT_EQ(coder.getRoot(), nullptr);
    EXPECT_EQ(text->getReferenceCount(), 1);
}

} // namespace
} // namespace vorlen
