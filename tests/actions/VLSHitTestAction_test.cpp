// Hit tests and group hit tests: the bodies of two groups of a symbol compared through their
// nodes, hit and miss linkers, a source that shows nothing, the followed graphic as the source,
// and a group of hit tests stopping at the first hit.

#include "engine/scene/Node.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSGroupHitTestAction.h"
#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>

namespace {

using namespace timeline_test;

VLSNumber* fileId(std::uint32_t id) {
    return num(static_cast<int>(id + 1));
}

class HitTestTest : public TimelineTest {
protected:
    // Groups of 10 x 10 points with their anchor at the corner: A at 10, B at 11, C at 12.
    void SetUp() override {
        TimelineTest::SetUp();
        for (std::uint32_t id : {kA, kB, kC}) {
            auto* g = place(new VLSGraphicGroup(nullptr), id,
                            dict({{206, str("10,10")}, {207, str("0,0")}}));
            m_symbol->addRuntimeChild(g, 0);
            g->initNode();
        }
        group(kB)->getNode()->setPosition({5.0f, 5.0f});
        group(kC)->getNode()->setPosition({40.0f, 0.0f});
    }
    VLSGraphicGroup* group(std::uint32_t id) {
        return dynamic_cast<VLSGraphicGroup*>(m_symbol->getResource(id));
    }
    // A linker at id that triggers the action at target.
    VLSLinkerAction* linkerTo(std::uint32_t id, std::uint32_t target) {
        return place(new VLSLinkerAction(nullptr), id, dict({{401, fileId(target)}}));
    }
    // A hit test at id of source against target, whose hit linker calls "hit NAME" and miss
    // linker "miss NAME" (calls and linkers at id + 1 .. id + 4).
    VLSHitTestAction* hitTest(std::uint32_t id, const std::string& name, std::uint32_t source,
                              std::uint32_t target) {
        call(id + 1, "hit " + name, kNone, 0.0f);
        call(id + 2, "miss " + name, kNone, 0.0f);
        linkerTo(id + 3, id + 1);
        linkerTo(id + 4, id + 2);
        VLSCodeDictionary* properties = dict({{201, fileId(target)},
                                              {401, str(std::to_string(id + 4))},
                                              {402, str(std::to_string(id + 5))}});
        if (source != kNone)
            properties->setObjectForKey(fileId(source), 403);
        return place(new VLSHitTestAction(nullptr), id, properties);
    }

    static constexpr std::uint32_t kA = 10, kB = 11, kC = 12;
    // A slot that holds nothing.
    static constexpr std::uint32_t kEmpty = 9;
};

TEST_F(HitTestTest, OverlappingBodiesTriggerTheHitLinkersAndApartOnesTheMissLinkers) {
    struct Case {
        const char* what;
        std::uint32_t source, target;
        const char* calls;
        std::uint32_t followed = kEmpty; // the graphic following the finger
    };
    const Case cases[] = {
        {"overlapping", kA, kB, "hit"},
        {"apart", kA, kC, "miss"},
        {"target missing", kA, kEmpty, "miss"},
        {"source missing", kEmpty, kB, "miss"},
        // No source id: the graphic that follows the finger, here none.
        {"no finger-following graphic", kNone, kB, "miss"},
        {"finger-following graphic overlapping", kNone, kB, "hit", kA},
        {"finger-following graphic apart", kNone, kB, "miss", kC},
        // A source id wins over the followed graphic.
        {"source id apart, followed overlapping", kC, kB, "miss", kA},
    };
    const std::uint32_t id = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        m_symbol->startTouchFollowing(c.followed == kEmpty ? nullptr : group(c.followed));
        // Each case replaces the previous one's actions.
        VLSHitTestAction* h = hitTest(id, c.what, c.source, c.target);
        EXPECT_EQ(h->getActionType(), VLSAction::kActionTypeGeneral);
        h->setHit(std::string(c.calls) == "miss");
        h->trigger();
        ASSERT_EQ(m_log.size(), 1u) << logText();
        EXPECT_EQ(m_log[0].what, std::string("call ") + c.calls + " " + c.what);
        EXPECT_EQ(h->isHit(), std::string(c.calls) == "hit");
    }
}

TEST_F(HitTestTest, ASourceShowingNothingThatTakesTouchesOnlyWhenVisibleTriggersNeitherList) {
    struct Case {
        const char* what;
        std::uint32_t opacity;
        bool onlyVisible;
        const char* calls;
    };
    const Case cases[] = {{"transparent, only visible", 0, true, ""},
                          {"transparent, always", 0, false, "hit"},
                          {"faint, only visible", 1, true, "hit"}};
    const std::uint32_t id = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        group(kA)->setRunningOpacity(c.opacity);
        group(kA)->setAcceptsTouchOnlyVisible(c.onlyVisible);
        VLSHitTestAction* h = hitTest(id, "x", kA, kB);
        h->setHit(true);
        h->trigger();
        EXPECT_EQ(m_log.empty() ? "" : m_log[0].what.substr(5, 3), c.calls);
        EXPECT_EQ(h->isHit(), std::string(c.calls) == "hit");
    }
}

TEST_F(HitTestTest, AGroupHitTestStopsAtTheFirstHitAndLeavesLaterTestsAlone) {
    VLSHitTestAction* first = hitTest(14, "1", kA, kC);
    VLSHitTestAction* second = hitTest(19, "2", kA, kB);
    VLSHitTestAction* third = hitTest(24, "3", kB, kA);
    linkerTo(29, 14);
    linkerTo(30, 19);
    linkerTo(31, 24);
    // A stale result of the third test stays as it was.
    third->setHit(true);
    first->setHit(true);
    auto* g = place(new VLSGroupHitTestAction(nullptr), 13,
                    dict({{501, str("30,31,32")}, {402, num(5)}}));
    EXPECT_EQ(g->getClassName(), "VLSGroupHitTestAction");
    EXPECT_EQ(g->getHitTestLinkers()->count(), 3u);
    g->trigger();
    EXPECT_EQ(logText().find("call miss 1"), 0u) << logText();
    ASSERT_EQ(m_log.size(), 2u) << logText();
    EXPECT_EQ(m_log[1].what, "call hit 2");
    EXPECT_FALSE(first->isHit());
    EXPECT_TRUE(second->isHit());
    EXPECT_TRUE(third->isHit());

    // When nothing hits, every test runs.
    group(kB)->getNode()->setPosition({80.0f, 80.0f});
    m_log.clear();
    g->trigger();
    EXPECT_EQ(countOf("call miss 1") + countOf("call miss 2") + countOf("call miss 3"), 3)
        << logText();
    EXPECT_FALSE(third->isHit());
}

TEST_F(HitTestTest, LinkersStillRunningAreNotTriggeredAgain) {
    VLSHitTestAction* h = hitTest(14, "x", kA, kB);
    auto* hitLinker = dynamic_cast<VLSAction*>(m_symbol->getResource(17));
    ASSERT_NE(hitLinker, nullptr);
    hitLinker->setRunning(true);
    h->trigger();
    EXPECT_TRUE(h->isHit());
    EXPECT_EQ(countOf("call hit x"), 0);
}

TEST_F(HitTestTest, AFrequentHitTestIsPolledOnEveryTickOfItsSymbol) {
    call(15, "hit", kNone, 0.0f);
    linkerTo(16, 15);
    auto* h =
        place(new VLSHitTestAction(nullptr), 14,
              dict({{201, fileId(kB)}, {403, fileId(kA)}, {401, str("17")}, {302, boolean(true)}}));
    // Without physics layers the page's contact listener never takes it over.
    h->didFinishLoadingPhase();
    const auto* frequent = m_symbol->getFrequentCallActions();
    ASSERT_NE(frequent, nullptr);
    EXPECT_EQ(std::count(frequent->begin(), frequent->end(), h), 1);
    m_symbol->updateTick(kDt, nullptr);
    m_symbol->updateTick(kDt, nullptr);
    EXPECT_EQ(countOf("call hit"), 2);
    group(kB)->getNode()->setPosition({80.0f, 80.0f});
    m_symbol->updateTick(kDt, nullptr);
    EXPECT_EQ(countOf("call hit"), 2);
}

TEST_F(HitTestTest, PropertiesOfTheFileFormAreRead) {
    VLSHitTestAction* h = hitTest(14, "x", kA, kB);
    EXPECT_EQ(h->getClassName(), "VLSHitTestAction");
    EXPECT_EQ(h->getHitSourceId(), kA);
    EXPECT_EQ(h->getHitSource(), group(kA));
    EXPECT_EQ(h->getTargetGraphicId(), kB);
    ASSERT_EQ(h->getHitLinkers()->count(), 1u);
    EXPECT_EQ(h->getHitLinkers()->positionAt(0), 17u);
    ASSERT_EQ(h->getMissLinkers()->count(), 1u);
    EXPECT_EQ(h->getMissLinkers()->positionAt(0), 18u);
}

} // namespace
