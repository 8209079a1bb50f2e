#pragma once

// Shared by the action and action-group tests: a symbol with a manager, run on the engine's
// virtual clock (1/64 s frames, exact in binary), and actions that record when they start, stop
// and call.
//
// Timing on the engine: an engine action run from a callback or between frames is first stepped
// in the next frame, and that first step counts 0 seconds. A group triggered between frames
// therefore fires its members at its time T at clock kDt + T.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/system/Clock.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace timeline_test {

using namespace vorlen;
using vorlen::test::arr;
using vorlen::test::boolean;
using vorlen::test::dict;
using vorlen::test::num;
using vorlen::test::real;
using vorlen::test::str;

inline constexpr float kDt = 1.0f / 64.0f;

// What happened, in order: "start A", "stop A", "call C", each with the clock time.
struct Event {
    std::string what;
    double time;
};

using EventLog = std::vector<Event>;

inline double now() {
    return engine::Clock::shared().getSimulatedTime();
}

// An action of a given kind whose work is a pausable wait of its duration on its target's node.
class TimedAction : public VLSAction {
public:
    TimedAction(EventLog* log, unsigned kind = kActionTypeMove)
        : VLSAction(nullptr), m_log(log), m_kind(kind) {}
    unsigned getActionType() const override { return m_kind; }
    void startFunc() override {
        m_log->push_back({"start " + getName(), now()});
        VLSAction::startFunc();
    }
    void stopFunc() override {
        m_log->push_back({"stop " + getName(), now()});
        VLSAction::stopFunc();
    }
    engine::FiniteTimeAction* makeMidCCAction(bool, float) override {
        return VLSCCDelayTime::create(getDuration());
    }

private:
    EventLog* m_log;
    unsigned m_kind;
};

// An instant call that records its calls.
class LoggingCall : public VLSInstantCallAction {
public:
    explicit LoggingCall(EventLog* log) : VLSInstantCallAction(nullptr), m_log(log) {}
    void actionCall() override { m_log->push_back({"call " + getName(), now()}); }

private:
    EventLog* m_log;
};

// Every test gets a fresh director and clock, its own release pools, a content scale of 1, a
// manager and a symbol of kSlots slots whose layer exists (actions run on it).
class TimelineTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSlots = 32;
    static constexpr std::uint32_t kNone = VLSResource::kNoIndex;

    void SetUp() override {
        engine::Director::purgeShared();
        engine::Clock::shared().reset();
        engine::ReleasePool::push();
        VLSAutoreleasePool::pushPool();
        engine::Director::shared().setContentScaleFactor(1.0f);
        m_manager = new VLSResourceManager("timeline", nullptr, nullptr);
        m_symbol = makeSymbol(false);
    }
    void TearDown() override {
        m_symbol->interruptAllActions(nullptr);
        m_symbol->release();
        for (VLSSymbol* symbol : m_extraSymbols)
            symbol->release();
        m_manager->release();
        engine::Director::purgeShared();
        VLSAutoreleasePool::popPool();
        engine::ReleasePool::pop();
        engine::Clock::shared().reset();
    }

    // A symbol of this manager, shared or not, with its layer built.
    VLSSymbol* makeSymbol(bool shared) {
        auto* symbol = new VLSSymbol(nullptr);
        symbol->setResourceManager(m_manager);
        symbol->initWithProperties(dict({{1, num(1001)},
                                         {100, str(shared ? "shared" : "page")},
                                         {407, num(static_cast<int>(kSlots))},
                                         {415, boolean(shared)}}));
        symbol->getNode();
        return symbol;
    }
    VLSSymbol* extraSymbol(bool shared) {
        m_extraSymbols.push_back(makeSymbol(shared));
        return m_extraSymbols.back();
    }

    // Puts a resource at id of the symbol after initialising it from its properties as the
    // manager does (manager, parent symbol, then initWithProperties). The symbol holds it.
    template <typename T>
    T* place(T* resource, std::uint32_t id, VLSCodeDictionary* properties,
             VLSSymbol* symbol = nullptr) {
        symbol = symbol ? symbol : m_symbol;
        resource->setResourceManager(m_manager);
        resource->setParentSymbol(symbol);
        resource->setIndex(id);
        resource->initWithProperties(properties);
        symbol->replaceRuntimeResource(id, resource);
        if (!resource->getName().empty())
            symbol->setResourceForTag(resource, resource->getName());
        resource->release();
        return resource;
    }

    // Code 202 (file ids are 1-based) for a group id; nothing for kNone.
    static VLSCodeDictionary* withGroup(VLSCodeDictionary* properties, std::uint32_t group) {
        if (group != kNone)
            properties->setObjectForKey(num(static_cast<int>(group + 1)), 202);
        return properties;
    }
    // Members of the group with that id (kNone: of no group).
    TimedAction* timed(std::uint32_t id, const std::string& name, std::uint32_t group, float start,
                       float duration, unsigned kind = VLSAction::kActionTypeMove) {
        return place(
            new TimedAction(&m_log, kind), id,
            withGroup(dict({{100, str(name)}, {205, real(start)}, {206, real(duration)}}), group));
    }
    LoggingCall* call(std::uint32_t id, const std::string& name, std::uint32_t group, float start,
                      float delay = 0.0f) {
        return place(
            new LoggingCall(&m_log), id,
            withGroup(dict({{100, str(name)}, {205, real(start)}, {301, real(delay)}}), group));
    }
    // A group made by the factory through the manager, from its file form.
    VLSActionGroup* group(std::uint32_t id, const std::string& name, const std::string& members,
                          float duration, VLSObject* triggerTimes = nullptr, bool loops = false) {
        VLSCodeDictionary* properties = dict({{1, num(2002)},
                                              {100, str(name)},
                                              {206, real(duration)},
                                              {301, str(members)},
                                              {305, boolean(loops)}});
        if (triggerTimes)
            properties->setObjectForKey(triggerTimes, 304);
        VLSResource* made = m_manager->newResourceWithProperties(properties, m_symbol, false);
        auto* result = dynamic_cast<VLSActionGroup*>(made);
        EXPECT_NE(result, nullptr);
        made->setIndex(id);
        m_symbol->replaceRuntimeResource(id, made);
        m_symbol->setResourceForTag(made, name);
        made->release();
        return result;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::shared().stepFrame(kDt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // The clock times of one kind of event ("start A").
    std::vector<double> timesOf(const std::string& what) const {
        std::vector<double> times;
        for (const Event& e : m_log) {
            if (e.what == what)
                times.push_back(e.time);
        }
        return times;
    }
    int countOf(const std::string& what) const { return static_cast<int>(timesOf(what).size()); }
    std::string logText() const {
        std::string text;
        char time[32];
        for (const Event& e : m_log) {
            std::snprintf(time, sizeof(time), "@%.4f", e.time);
            text += e.what + time + "\n";
        }
        return text;
    }

    EventLog m_log;
    VLSResourceManager* m_manager = nullptr;
    VLSSymbol* m_symbol = nullptr;
    std::vector<VLSSymbol*> m_extraSymbols;
};

} // namespace timeline_test
