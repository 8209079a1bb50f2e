#include "vorlen/resources/VLSResourceSlotTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using engine::adoptRef;
using engine::Ref;

// A resource that writes its name into a shared list when it is destroyed, and can look at the
// table while that happens.
class TracedResource : public VLSResource {
public:
    TracedResource(std::string name, std::vector<std::string>* gone,
                   const VLSResourceSlotTable* table = nullptr, std::uint32_t slot = 0)
        : m_gone(gone), m_table(table), m_slot(slot) {
        setName(std::move(name));
    }
    ~TracedResource() override {
        // Its slot must no longer hold it: nothing may reach a resource that goes away.
        if (m_table) {
            EXPECT_NE(m_table->get(m_slot), this) << getName();
        }
        m_gone->push_back(getName());
    }

private:
    std::vector<std::string>* m_gone;
    const VLSResourceSlotTable* m_table;
    std::uint32_t m_slot;
};

Ref<VLSResource> traced(const std::string& name, std::vector<std::string>* gone,
                        const VLSResourceSlotTable* table = nullptr, std::uint32_t slot = 0) {
    return adoptRef<VLSResource>(new TracedResource(name, gone, table, slot));
}

TEST(VLSResourceSlotTable, RuntimeResourcesFillTheFirstEmptySlotAtOrAfterTheStaticCount) {
    std::vector<std::string> gone;
    struct Case {
        std::size_t size;
        std::uint32_t staticCount;
        std::vector<std::uint32_t> filled;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {7, 5, {0, 1, 2, 3, 4, 6}, 5},    // a hole at the static count
        {7, 5, {0, 1, 2, 3, 4, 5, 6}, 7}, // no hole: appended
        {3, 0, {}, 0},                    // an empty table of no static slots
        {5, 5, {}, 5},                    // empty static slots stay the file's
    };
    for (const Case& c : cases) {
        VLSResourceSlotTable table;
        table.resize(c.size, c.staticCount);
        for (std::uint32_t slot : c.filled)
            table.put(slot, traced("f", &gone));
        Ref<VLSResource> added = traced("added", &gone);
        EXPECT_EQ(table.addRuntime(added), c.expected);
        EXPECT_EQ(added->getIndex(), c.expected);
        EXPECT_EQ(table.get(c.expected), added.get());
        EXPECT_EQ(table.size(), std::max<std::size_t>(c.size, c.expected + 1));
    }
}

TEST(VLSResourceSlotTable, ReservedSlotsAreNeverStoredEmptiedOrWalked) {
    std::vector<std::string> gone;
    // A symbol's table: slot 0 stands for its owner; no static slot past it.
    VLSResourceSlotTable table(1, 1);
    table.resize(0, 0);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_FALSE(table.holdsSlot(0));

    Ref<VLSResource> refused = traced("refused", &gone);
    EXPECT_EQ(table.put(0, refused), refused); // handed back, not stored
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.take(0), nullptr);
    EXPECT_EQ(table.addRuntime(traced("first", &gone)), 1u);

    std::vector<std::string> walked;
    table.forEach([&](VLSResource* resource) { walked.push_back(resource->getName()); });
    EXPECT_EQ(walked, std::vector<std::string>{"first"});
}

TEST(VLSResourceSlotTable, EveryReferenceIsReleasedOnceAfterItLeftItsSlot) {
    std::vector<std::string> gone;
    {
        VLSResourceSlotTable table(4, 0);
        for (std::uint32_t slot = 0; slot < 4; ++slot)
            table.put(slot, traced("s" + std::to_string(slot), &gone, &table, slot));

        // Replacing hands back the earlier one, which the caller lets go.
        Ref<VLSResource> earlier = table.put(1, traced("s1b", &gone, &table, 1));
        EXPECT_EQ(earlier->getName(), "s1");
        earlier = nullptr;
        EXPECT_EQ(gone, std::vector<std::string>{"s1"});

        // Shrinking releases the slots beyond the new size, in order.
        table.resize(2, 2);
        EXPECT_EQ(gone, (std::vector<std::string>{"s1", "s2", "s3"}));
        EXPECT_EQ(table.get(3), nullptr);

        std::vector<std::string> told;
        table.releaseAll([&](VLSResource* resource) { told.push_back(resource->getName()); });
        EXPECT_EQ(told, (std::vector<std::string>{"s0", "s1b"}));
        EXPECT_EQ(gone, (std::vector<std::string>{"s1", "s2", "s3", "s0", "s1b"}));
        EXPECT_EQ(table.get(0), nullptr);
    }
    // Nothing is released a second time when the emptied table goes away.
    EXPECT_EQ(gone.size(), 5u);
}

} // namespace
} // namespace vorlen
