#pragma once

// Syntax trees for tests, built the way a project file gives them: one property dictionary per
// node, added to a resource manager's table (global nodes), children named by their 1-based
// identifiers in code 201.

#include "engine/system/Log.h"
#include "tests/resources/ValueBuilders.h"
#include "tests/scripts/ScriptsTestSupport.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNode.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace scripts_test {

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        VLSAutoreleasePool::pushPool();
        manager = engine::adoptRef(new VLSResourceManager("tree", "", nullptr));
    }
    void TearDown() override {
        manager = nullptr;
        VLSAutoreleasePool::popPool();
    }

    // Adds a node from its properties; its 1-based identifier.
    int add(VLSCodeDictionary* properties) {
        VLSResource* node = manager->newResourceWithProperties(properties, nullptr, true);
        EXPECT_NE(node, nullptr);
        ++m_next;
        if (!node)
            return 0;
        return static_cast<int>(manager->addRuntimeResource(node)) + 1;
    }
    // The identifier the next node will get.
    int nextId() const { return m_next; }
    static VLSString* ids(std::initializer_list<int> children) {
        std::string text;
        for (int id : children)
            text += (text.empty() ? "" : ",") + std::to_string(id);
        return test::str(text);
    }
    int node(std::uint32_t code, std::initializer_list<int> children,
             std::initializer_list<std::pair<std::uint32_t, VLSObject*>> more = {}) {
        VLSCodeDictionary* properties = test::dict({{1, test::num(static_cast<int>(code))}});
        if (children.size() > 0)
            properties->setObjectForKey(ids(children), 201);
        for (const auto& [key, value] : more)
            properties->setObjectForKey(value, key);
        return add(properties);
    }

    int number(double value) {
        return node(4005, {},
                    {{301, test::num(5003)}, {302, test::str("0:" + std::to_string(value))}});
    }
    int text(const std::string& value) {
        return node(4005, {}, {{301, test::num(5004)}, {302, test::str(value)}});
    }
    int truth(bool value) {
        return node(4005, {}, {{301, test::num(5002)}, {302, test::boolean(value)}});
    }
    // A function value whose body has that identifier; a constructor when owns is true.
    int function(int bodyId, bool owns = false) {
        return node(4005, {},
                    {{301, test::num(5008)},
                     {302, test::arr({test::boolean(owns), test::num(bodyId), test::arr({})})}});
    }
    // Block variables: a global one; one of the symbol that owns the node (scope 1 in the
    // file, 0 after the index conversion); a local of the function with that body.
    int var(const std::string& name) { return node(4007, {}, {{402, test::str(name)}}); }
    int symbolVar(const std::string& name) {
        return node(4007, {}, {{401, test::num(1)}, {402, test::str(name)}});
    }
    int local(const std::string& name, int bodyId) {
        return node(4007, {}, {{401, test::num(bodyId)}, {402, test::str(name)}});
    }
    // Argument i of the call under way of the function with that body.
    int argument(int bodyId, int i) { return member(local("0", bodyId), std::to_string(i)); }
    int member(int object, const std::string& name) {
        return node(4008, {object}, {{401, test::str(name)}});
    }
    int op(int code, int left, int right) {
        return node(4002, {left, right}, {{301, test::num(code)}});
    }
    int unary(int code, int operand) { return node(4006, {operand}, {{301, test::num(code)}}); }
    int assign(int target, int value) { return node(4003, {target, value}); }
    int block(std::initializer_list<int> statements) { return node(4004, statements); }
    int call(std::initializer_list<int> calleeAndArguments) {
        return node(4013, calleeAndArguments);
    }
    int ret(int value = 0) { return value ? node(4012, {value}) : node(4012, {}); }
    int brk(int target) { return node(4010, {}, {{301, test::num(target)}}); }
    int loop(int condition, int body, int update = 0, bool bodyFirst = false) {
        if (update)
            return node(4016, {condition, body, update}, {{301, test::boolean(bodyFirst)}});
        return node(4016, {condition, body}, {{301, test::boolean(bodyFirst)}});
    }

    VLSNode* nodeAt(int id) { return dynamic_cast<VLSNode*>(manager->getResource(id - 1)); }
    // Evaluates a node and describes its value ("Number:3").
    std::string run(int id) {
        VLSNode* n = nodeAt(id);
        EXPECT_NE(n, nullptr) << id;
        return n ? describe(n->evaluate().value) : "(no node)";
    }
    std::string global(const std::string& name) {
        return describe(VLSValueRef(manager->getInstance()->getLocals().getValueForName(name)));
    }

    engine::Ref<VLSResourceManager> manager;

private:
    int m_next = 1;
};

} // namespace scripts_test
