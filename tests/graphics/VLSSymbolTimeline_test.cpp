#include "engine/base/Ref.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolTimeline.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::actionGroupDict;
using test::dict;
using test::memberDict;
using test::num;
using test::str;

class SymbolTimelineTest : public test::SymbolTest {};

// A symbol that records what the timeline asks of it, the way pages override these operations.
class RecordingSymbol : public VLSSymbol {
public:
    using VLSSymbol::triggerAction;
    void triggerAction(VLSAction* action) override {
        triggered.push_back(action ? action->getName() : "(none)");
        VLSSymbol::triggerAction(action);
    }
    void _triggerPrologueActionGroups() override {
        ++prologueStarts;
        VLSSymbol::_triggerPrologueActionGroups();
    }
    bool shouldRunUpdater() override { return wantsTicker || VLSSymbol::shouldRunUpdater(); }

    std::vector<std::string> triggered;
    int prologueStarts = 0;
    bool wantsTicker = false;
};

// The timeline runs the symbol's prologue but the symbol's subclasses still decide: a delayed or
// an immediate start ends in the subclass's prologue start, every prologue group goes through the
// subclass's triggerAction in order, and the subclass's wish for a ticker is heard.
TEST_F(SymbolTimelineTest, StartsGoThroughTheSymbolsOwnOperations) {
    struct Case {
        const char* name;
        float delay;
        bool wantsTicker;
    };
    const Case cases[] = {
        {"at once, no ticker", 0.0f, false},
        {"at once, ticker", 0.0f, true},
        {"after a delay, ticker", 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = engine::adoptRef(new RecordingSymbol());
        symbol->setResourceManager(manager);
        VLSArray* resources =
            test::arr({dict({{1, num(1001)}}), actionGroupDict(4, "p1", 2.0), memberDict(5, 4),
                       actionGroupDict(6, "p2", 1.0), memberDict(7, 6)});
        symbol->initWithProperties(dict({{407, num(8)}, {402, str("7,5")}, {406, resources}}));
        symbol->wantsTicker = c.wantsTicker;
        putOnStage(symbol);

        symbol->triggerPrologueActionGroups(c.delay);
        EXPECT_EQ(symbol->getDelayedPrologueAction() != nullptr, c.delay > 0.0f);
        frames(5, 0.1f);
        EXPECT_EQ(symbol->prologueStarts, 1);
        // The groups in prologue order, then their (unnamed) members as the groups start them.
        EXPECT_EQ(symbol->triggered, (std::vector<std::string>{"p2", "p1", "", ""}));
        EXPECT_EQ(symbol->getRunningActionGroups().size(), 2u);
        EXPECT_EQ(symbol->getTicker() != nullptr, c.wantsTicker);
        EXPECT_EQ(symbol->getDelayedPrologueAction(), nullptr);
        engine::Director::purgeShared();
    }
}

} // namespace
} // namespace vorlen
