/*
 * Checks the smart holder that manages references for counted objects. Adopting takes over a
 * reference the caller already has, while retaining adds a new one; copies add one, moves transfer
 * it, and detaching gives it back unreleased. Counts are compared after each step, and a counter
 * in the test records destructions.
 */
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>
#include <unordered_set>
#include <utility>

namespace {

using vorlen::engine::adoptRef;
using vorlen::engine::Object;
using vorlen::engine::Ref;
using vorlen::engine::retainRef;

struct Counted : Object {
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }
    int* m_destroyed;
};

TEST(Ref, AdoptTakesTheReferenceAndTheLastHolderDestroys) {
    int destroyed = 0;
    {
        Ref<Counted> a = adoptRef(new Counted(&destroyed));
        EXPECT_EQ(a->getReferenceCount(), 1);
        Ref<Counted> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2);
        // The move passes on b's reference, so the count stays at 2 and b is left empty.
        Ref<Counted> c = std::move(b);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(c->getReferenceCount(), 2);
        c.reset();
        EXPECT_EQ(a->getReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, SelfAssignmentAndResetToTheHeldValueKeepTheObjectAlive) {
    int destroyed = 0;
    Ref<Counted> a = adoptRef(new Counted(&destroyed));
    Ref<Counted>& alias = a;
    a = alias;
    // The only reference is at stake: releasing the old value before retaining the new one would
    // destroy the object.
    a.reset(a.get());
    // Moving a holder onto itself must not empty it.
    a = std::move(alias);
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(Ref, RetainingABorrowedPointerAddsAReferenceAndDetachHandsItBack) {
    int destroyed = 0;
    auto* raw = new Counted(&destroyed);
    {
        Ref<Counted> held = retainRef(raw);
        EXPECT_EQ(raw->getReferenceCount(), 2);
    }
    // The scope's end gave back only the added reference, so the one from new is still there for
    // adoptRef to take.
    EXPECT_EQ(raw->getReferenceCount(), 1);
    Ref<Counted> owner = adoptRef(raw);
    Counted* back = owner.detach();
    EXPECT_EQ(owner.get(), nullptr);
    EXPECT_EQ(back->getReferenceCount(), 1);
    // After detach no holder owns the object, so the caller has to release it.
    back->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AdoptResetReleasesThePreviousValueOnly) {
    int destroyed = 0;
    Ref<Counted> a = adoptRef(new Counted(&destroyed));
    a.adoptReset(new Counted(&destroyed));
    EXPECT_EQ(destroyed, 1);
    Counted* same = a.get();
    // Creates the extra reference that adoptReset consumes: the count goes from 1 to 2 and back to
    // 1.
    same->retain();
    a.adoptReset(same); // the caller's +1 replaces the holder's: nothing is destroyed
    EXPECT_EQ(same->getReferenceCount(), 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ConvertsToABaseHolderAndHashesByPointer) {
    int destroyed = 0;
    Ref<Counted> derived = adoptRef(new Counted(&destroyed));
    Ref<Object> base = derived;
    EXPECT_EQ(derived->getReferenceCount(), 2);
    std::unordered_set<Ref<Counted>> set{derived, derived};
    // Equal pointers hash and compare alike, so the second copy is not stored.
    EXPECT_EQ(set.size(), 1u);
    set.clear();
    base = nullptr;
    EXPECT_EQ(derived->getReferenceCount(), 1);
}

} // namespace
