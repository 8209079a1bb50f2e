/*
 * Checks the table that ties numeric class codes to class names and resource makers. The first
 * tests query the static lookups directly, in both directions, and build one instance per code to
 * compare it with its entry. The later ones go through a resource manager, which reads the class
 * code from a dictionary and hands back a resource the caller must release. Only those need the
 * fixture, whose manager lives inside an autorelease pool.
 */
#include "ResourcesTestSupport.h"
#include "ValueBuilders.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace vorlen {
namespace {

using test::dict;
using test::num;
using test::str;

// Each group is scanned over its full code range and the names found are counted. The action group
// spans 64 codes but holds 63. The five counts add up to 122, and since the table must have
// exactly that many entries, a code outside the groups would show up as a surplus.
TEST(VLSClassFactory, TableHoldsEveryCodeOfEachGroupInOrder) {
    const struct {
        std::uint32_t first, last;
        std::size_t count;
    } groups[] = {
        {1000, 1021, 22}, {2001, 2064, 63}, {3001, 3007, 7}, {4001, 4021, 21}, {5001, 5009, 9}};
    std::size_t total = 0;
    for (const auto& group : groups) {
        std::size_t found = 0;
        for (std::uint32_t code = group.first; code <= group.last; ++code) {
            if (VLSClassFactory::classNameForClassCode(code))
                ++found;
        }
        EXPECT_EQ(found, group.count) << group.first;
        total += group.count;
    }
    const auto entries = VLSClassFactory::entries();
    EXPECT_EQ(entries.size(), total);
    // Strictly rising codes also rule out a code listed twice, which a size check alone could
    // miss.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].code, entries[i].code) << entries[i].name;
    // 2057 is the one code missing from the action group.
    EXPECT_EQ(VLSClassFactory::classNameForClassCode(2057), nullptr);
    // 999 sits just below the first group, and 0 is what the name lookup answers for an unknown
    // name, so neither may name a class.
    EXPECT_EQ(VLSClassFactory::classNameForClassCode(999), nullptr);
    EXPECT_EQ(VLSClassFactory::classNameForClassCode(0), nullptr);
}

// The lookup is exact and case-sensitive: "vlspage" gives 0 although "VLSPage" gives 1011. Real
// classes that have no entry, such as the manager itself, also give 0.
TEST(VLSClassFactory, ClassCodesByName) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"VLSResource", 1000},
        {"VLSPage", 1011},
        {"VLSAdmobLayer", 1021},
        {"VLSPageMoveAction", 2010},
        {"VLSImageMaskAction", 2064},
        {"VLSTable", 3007},
        {"VLSArithmaticNode", 4002},
        {"VLSRandomFunc", 4021},
        {"VLSFuncValue", 5008},
        // Listed under 2051 and 2060: the later code wins.
        {"VLSScreenCaptureAction", 2060},
        {"VLSNoSuchClass", 0},
        {"", 0},
        {"vlspage", 0},
        {"VLSResourceManager", 0},
        {"VLSNotificationObserver", 0},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(VLSClassFactory::classCodeForClassName(name), code) << name;
    // Going from code to name and back is not an identity here: 2051 gives the shared name, and
    // that name gives 2060.
    EXPECT_STREQ(VLSClassFactory::classNameForClassCode(2051), "VLSScreenCaptureAction");
    EXPECT_STREQ(VLSClassFactory::classNameForClassCode(2060), "VLSScreenCaptureAction");
    EXPECT_EQ(VLSResourceManager::classCodeForClassName("VLSPage"), 1011u);
}

TEST(VLSClassFactory, EveryNameButTheSharedOneMapsBackToItsOwnCode) {
    std::set<std::string> names;
    for (const VLSClassFactory::Entry& entry : VLSClassFactory::entries()) {
        // The skipped entry would fail both checks below: its name occurs again at 2060, and it
        // maps back to that code.
        if (entry.code == 2051)
            continue;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(VLSClassFactory::classCodeForClassName(entry.name), entry.code) << entry.name;
    }
}

// Whatever classes exist, each maker builds an instance of the class its entry names, with
// default fields, and codes without a maker build nothing.
TEST(VLSClassFactory, MakersBuildTheClassTheirEntryNames) {
    std::size_t made = 0;
    for (const VLSClassFactory::Entry& entry : VLSClassFactory::entries()) {
        VLSResource* resource = VLSClassFactory::allocForClassCode(entry.code);
        // A null result is right only for an entry without a maker, so both sides are compared
        // before null results are skipped.
        EXPECT_EQ(resource != nullptr, entry.makeResource != nullptr) << entry.name;
        EXPECT_EQ(VLSClassFactory::isResourceCode(entry.code), entry.makeResource != nullptr);
        if (!resource)
            continue;
        ++made;
        EXPECT_EQ(resource->getClassName(), entry.name);
        EXPECT_EQ(resource->getIndex(), VLSResource::kNoIndex);
        EXPECT_EQ(resource->getReferenceCount(), 1);
        // Balances the single reference the new instance starts with.
        resource->release();
    }
    // The base class itself always exists.
    EXPECT_GE(made, 1u);
    EXPECT_TRUE(VLSClassFactory::isResourceCode(1000));
}

TEST(VLSClassFactory, ScriptValueCodesAndUnknownCodesMakeNoResource) {
    for (std::uint32_t code = VLSClassFactory::kFirstValueCode;
         code <= VLSClassFactory::kLastValueCode; ++code) {
        EXPECT_EQ(VLSClassFactory::allocForClassCode(code), nullptr) << code;
        EXPECT_FALSE(VLSClassFactory::isResourceCode(code));
    }
    // Apart from the gap at 2057, these probe the codes next to the group ends, such as 1022 and
    // 2000, and both extremes of the unsigned range.
    for (std::uint32_t code :
         {0u, 1u, 999u, 1022u, 2000u, 2057u, 3008u, 4022u, 5010u, 9999u, 0xFFFFFFFFu}) {
        EXPECT_EQ(VLSClassFactory::allocForClassCode(code), nullptr) << code;
        EXPECT_EQ(VLSClassFactory::allocValueForClassCode(code), nullptr) << code;
    }
}

// Setup and teardown mirror each other: the manager is released while its autorelease pool is
// still open, and the base fixture goes last.
class NewResourceTest : public test::ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        VLSAutoreleasePool::pushPool();
        m_manager = new VLSResourceManager("p", "", nullptr);
    }
    void TearDown() override {
        m_manager->release();
        VLSAutoreleasePool::popPool();
        ResourcesTest::TearDown();
    }
    VLSResourceManager* m_manager = nullptr;
};

// Covers a null dictionary, one without key 1, an unknown code, and a valid code stored as text:
// "1000" is not converted to a number.
TEST_F(NewResourceTest, DictionaryWithoutAUsableClassCodeMakesNoResource) {
    EXPECT_EQ(m_manager->newResourceWithProperties(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(m_manager->newResourceWithProperties(dict({{100, str("x")}}), nullptr, true),
              nullptr);
    EXPECT_EQ(m_manager->newResourceWithProperties(dict({{1, num(9999)}}), nullptr, true), nullptr);
    EXPECT_EQ(m_manager->newResourceWithProperties(dict({{1, str("1000")}}), nullptr, true),
              nullptr);
}

// A class code stored as a real number is read with the number conversion.
TEST_F(NewResourceTest, AClassCodeStoredAsARealNumberIsConverted) {
    VLSResource* resource = m_manager->newResourceWithProperties(
        dict({{1, test::real(1000.0)}, {101, num(7)}}), nullptr, true);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->getClassName(), "VLSResource");
    // Key 101 counts from 1 and the index from 0, so 7 becomes 6.
    EXPECT_EQ(resource->getIndex(), 6u);
    resource->release();
}

TEST_F(NewResourceTest, ResourceGetsItsManagerGlobalFlagAndItsOwnCodes) {
    // Both values are tried, so a flag that ignored the argument would fail one round.
    for (bool global : {true, false}) {
        VLSResource* resource = m_manager->newResourceWithProperties(
            dict({{1, num(1000)}, {100, str("sun")}, {101, num(7)}}), nullptr, global);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->getClassName(), "VLSResource");
        EXPECT_EQ(resource->getResourceManager(), m_manager);
        EXPECT_EQ(resource->isGlobal(), global);
        EXPECT_EQ(resource->getParentSymbol(), nullptr);
        EXPECT_EQ(resource->getIndex(), 6u);
        EXPECT_EQ(resource->getName(), "sun");
        // The caller owns the one reference.
        EXPECT_EQ(resource->getReferenceCount(), 1);
        resource->release();
    }
}

} // namespace
} // namespace vorlen
