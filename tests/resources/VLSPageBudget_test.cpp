#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSPageBudget.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using Kind = VLSPageBudget::Kind;

// The budget is the process's: each test puts back the state it found.
class PageBudgetTest : public ::testing::Test {
protected:
    void TearDown() override { VLSPageBudget::restore(m_before); }

    const VLSPageBudget::State m_before = VLSPageBudget::current();
};

// Each budget takes up to its limit and not one more, apart from the other; what is given
// back makes room again.
TEST_F(PageBudgetTest, EachBudgetTakesUpToItsLimitAndNotOneMore) {
    const struct {
        Kind kind, other;
        unsigned long long limit;
    } cases[] = {{Kind::Pixels, Kind::Particles, kVLSPagePixelsMax},
                 {Kind::Particles, Kind::Pixels, kVLSPageParticlesMax}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        VLSPageBudget::openPage();
        VLSPageBudget::Share most, one, other;
        ASSERT_TRUE(VLSPageBudget::take(c.kind, c.limit - 1, &most));
        ASSERT_TRUE(VLSPageBudget::take(c.kind, 1, &one));
        VLSPageBudget::Share beyond;
        EXPECT_FALSE(VLSPageBudget::take(c.kind, 1, &beyond));
        EXPECT_EQ(beyond.amount, 0u);
        // The other budget is untouched.
        EXPECT_TRUE(VLSPageBudget::take(c.other, VLSPageBudget::limit(c.other), &other));
        VLSPageBudget::giveBack(c.kind, &one);
        EXPECT_EQ(one.amount, 0u);
        EXPECT_TRUE(VLSPageBudget::take(c.kind, 1, &beyond));
        // Taking again gives back what the share held first.
        VLSPageBudget::giveBack(c.kind, &beyond);
        EXPECT_TRUE(VLSPageBudget::take(c.kind, c.limit, &most));
        EXPECT_FALSE(VLSPageBudget::take(c.kind, c.limit + 1, &one));
    }
}

// A new page counts from nothing; what a resource of the page before gives back does not make
// room on it; an abandoned page change counts the old page again.
TEST_F(PageBudgetTest, APageCountsOnlyWhatItTookItself) {
    VLSPageBudget::openPage();
    VLSPageBudget::Share old;
    ASSERT_TRUE(VLSPageBudget::take(Kind::Pixels, kVLSPagePixelsMax, &old));
    const VLSPageBudget::State leaving = VLSPageBudget::openPage();
    EXPECT_EQ(leaving.pixels, kVLSPagePixelsMax);
    VLSPageBudget::Share mine;
    ASSERT_TRUE(VLSPageBudget::take(Kind::Pixels, kVLSPagePixelsMax, &mine));
    VLSPageBudget::giveBack(Kind::Pixels, &old);
    VLSPageBudget::Share more;
    EXPECT_FALSE(VLSPageBudget::take(Kind::Pixels, 1, &more));
    VLSPageBudget::restore(leaving);
    EXPECT_EQ(VLSPageBudget::current().pixels, kVLSPagePixelsMax);
    // The share of the abandoned page is not the old page's.
    VLSPageBudget::giveBack(Kind::Pixels, &mine);
    EXPECT_EQ(VLSPageBudget::current().pixels, kVLSPagePixelsMax);
}

// Before any page is opened nothing is counted.
TEST_F(PageBudgetTest, WithoutAPageNothingIsCounted) {
    VLSPageBudget::restore(VLSPageBudget::State{});
    VLSPageBudget::Share share;
    EXPECT_TRUE(VLSPageBudget::take(Kind::Pixels, kVLSPagePixelsMax * 4, &share));
    EXPECT_EQ(share.page, 0u);
    EXPECT_EQ(VLSPageBudget::current().pixels, 0u);
}

} // namespace
} // namespace vorlen
