#pragma once

// Shared by the tests of graphic transform actions: the timeline fixture with target groups
// whose nodes exist, actions made by the class factory from their file form, and script-driven
// actions whose expressions give set numbers.
//
// Timing: an action triggered between frames is first stepped in the next frame, and that step
// counts 0 seconds; startAndRun(action, s) therefore steps one frame more than s seconds.

#include "engine/scene/Node.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResource.h"

#include <map>
#include <string>

namespace transform_test {

using namespace timeline_test;

// A script-driven action T whose expressions are resources with known numbers: an expression
// resource listed in `numbers` gives its number, any other cannot be evaluated.
template <typename T>
class Scripted : public T {
public:
    explicit Scripted(std::map<VLSResource*, double>* numbers) : T(nullptr), m_numbers(numbers) {}
    bool evaluateExpression(VLSResource* expression, double& value) override {
        auto it = m_numbers->find(expression);
        if (it == m_numbers->end())
            return false;
        value = it->second;
        return true;
    }

private:
    std::map<VLSResource*, double>* m_numbers;
};

class TransformTest : public TimelineTest {
protected:
    static constexpr std::uint32_t kTarget = 1;

    void SetUp() override {
        TimelineTest::SetUp();
        m_target = targetGroup(kTarget, "target");
    }

    // A graphic group at id whose node exists.
    VLSGraphicGroup* targetGroup(std::uint32_t id, const std::string& name) {
        auto* group = place(new VLSGraphicGroup(nullptr), id, dict({{100, str(name)}}));
        group->getNode();
        return group;
    }

    // An action of that class code made by the factory from its file form, at id. Without code
    // 201 in the properties it targets kTarget.
    template <typename T>
    T* make(std::uint32_t id, int classCode, VLSCodeDictionary* properties) {
        properties->setObjectForKey(num(classCode), 1);
        if (!properties->getObjectForKey(201))
            properties->setObjectForKey(num(static_cast<int>(kTarget + 1)), 201);
        VLSResource* made = m_manager->newResourceWithProperties(properties, m_symbol, false);
        auto* result = dynamic_cast<T*>(made);
        EXPECT_NE(result, nullptr) << "class code " << classCode;
        if (!made)
            return nullptr;
        made->setIndex(id);
        m_symbol->replaceRuntimeResource(id, made);
        made->release();
        return result;
    }

    // A plain resource standing for a script expression at id, with the number it gives.
    VLSResource* expression(std::uint32_t id, double number) {
        VLSResource* resource = place(new VLSResource(nullptr), id, dict({}));
        m_numbers[resource] = number;
        return resource;
    }

    // Triggers the action between frames and runs it for s seconds of its own time.
    void startAndRun(VLSAction* action, float s) {
        action->trigger();
        frames(1);
        seconds(s);
    }

    engine::Node* node() { return m_target->getNode(); }

    VLSGraphicGroup* m_target = nullptr;
    std::map<VLSResource*, double> m_numbers;
};

} // namespace transform_test
