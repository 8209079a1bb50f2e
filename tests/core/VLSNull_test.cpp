/*
 * Checks that null() hands out one shared object that outlives more releases than retains, whether
 * they come from direct calls or from an array that held it.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSNull.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(VLSNullTest, OneSharedInstanceThatReleaseNeverDestroys) {
    VLSNull* shared = VLSNull::null();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(VLSNull::null(), shared);
    // With no retain before them, these calls would destroy an ordinary object.
    for (int i = 0; i < 5; ++i)
        shared->release();
    {
        VLSArray array;
        array.addObject(shared);
    } // the array releases it again
    EXPECT_EQ(VLSNull::null(), shared);
    EXPECT_EQ(shared->getClassName(), "VLSNull");
    EXPECT_GE(shared->getReferenceCount(), 1);
}

} // namespace
} // namespace vorlen
