#pragma once

// Shared by the symbol and page tests: a resource manager without a project to make symbols
// from property dictionaries, dictionaries of groups and action groups by id, a scene on stage
// for the symbol, frames on the engine's virtual clock, and an observer that logs what it hears.

#include "engine/scene/Director.h"
#include "engine/system/Clock.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionObserver.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::test {

// Stored indexes are 1-based.
inline VLSNumber* id(std::uint32_t zeroBased) {
    return num(static_cast<int>(zeroBased + 1));
}

// A graphic group with that id and name.
inline VLSCodeDictionary* groupDict(std::uint32_t zeroBased, const std::string& name = "") {
    VLSCodeDictionary* d = dict({{1, num(1003)}, {101, id(zeroBased)}});
    if (!name.empty())
        d->setObjectForKey(str(name), 100);
    return d;
}

// An action group with that id, name and duration whose one member is the action with the next
// id: a plain action that stops at once, so the group's tail keeps it running for the duration.
inline VLSCodeDictionary* actionGroupDict(std::uint32_t zeroBased, const std::string& name,
                                          double duration) {
    return dict({{1, num(2002)},
                 {101, id(zeroBased)},
                 {100, str(name)},
                 {206, real(duration)},
                 {301, str(std::to_string(zeroBased + 2))}});
}

// A plain action of a group.
inline VLSCodeDictionary* memberDict(std::uint32_t zeroBased, std::uint32_t groupId) {
    return dict({{1, num(2001)}, {101, id(zeroBased)}, {202, id(groupId)}});
}

// The dictionary of a symbol (class code) with the resources after its own entry.
inline VLSCodeDictionary*
symbolDict(int classCode, std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes,
           std::initializer_list<VLSObject*> resources) {
    VLSCodeDictionary* d = dict(codes);
    d->setObjectForKey(num(classCode), 1);
    VLSArray* list = arr({dict({{1, num(classCode)}})});
    for (VLSObject* resource : resources)
        list->addObject(resource);
    d->setObjectForKey(list, 406);
    return d;
}

class SymbolTest : public GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        engine::Director::purgeShared();
        engine::Clock::shared().reset();
        manager = new VLSResourceManager("t", nullptr, nullptr);
    }
    void TearDown() override {
        for (VLSResource* made : m_made)
            made->release();
        m_made.clear();
        engine::Director::purgeShared();
        engine::Clock::shared().reset();
        manager->release();
        GraphicTest::TearDown();
    }

    // Made through the manager as a page file would be; released at the end of the test.
    template <typename T = VLSSymbol>
    T* make(VLSCodeDictionary* properties) {
        VLSResource* resource = manager->newResourceWithProperties(properties, nullptr, false);
        if (resource)
            m_made.push_back(resource);
        return dynamic_cast<T*>(resource);
    }

    // Puts the symbol on stage in a page scene and enters it.
    void putOnStage(VLSSymbol* symbol) {
        engine::Director::shared().runWithScene(VLSCCPageScene::pageWithSymbol(symbol));
        frame(0.0f);
    }

    static void frame(float dt) { engine::Director::shared().stepFrame(dt); }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    static double now() { return engine::Clock::shared().now(); }

    VLSResourceManager* manager = nullptr;

private:
    std::vector<VLSResource*> m_made;
};

// Logs "<name> started <tag>" and "<name> finished <tag>" into a shared log.
class LoggingObserver : public VLSActionObserver {
public:
    LoggingObserver(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    void actionStarted(VLSAction* action) override {
        m_log->push_back(m_name + " started " + action->getName());
    }
    void actionFinished(VLSAction* action) override {
        m_log->push_back(m_name + " finished " + action->getName());
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

} // namespace vorlen::test
