#pragma once

// Shared pieces of the timed-action and transition tests: a fixture with a fresh director and
// clock, and a node that records every setter call made on it.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/system/Clock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace action_test {

using namespace vorlen::engine;

// 1/64 s: exact in binary, so 0.5 s is 32 frames.
inline constexpr float kDt = 1.0f / 64.0f;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::purgeShared();
        Clock::shared().reset();
        ReleasePool::current().drain();
    }
    void TearDown() override {
        Director::purgeShared();
        for (Object* o : m_kept)
            o->release();
        m_kept.clear();
        ReleasePool::current().drain();
        Clock::shared().reset();
    }
    // Holds one reference until the end of the test (autoreleased objects would otherwise go at
    // the end of the first frame).
    template <typename T>
    T* keep(T* object) {
        if (object) {
            object->retain();
            m_kept.push_back(object);
        }
        return object;
    }
    Director& director() { return Director::shared(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().stepFrame(kDt);
    }

private:
    std::vector<Object*> m_kept;
};

// A node that logs the name of each setter called on it ("scaleX", "rotationY", ...), then lets
// the plain node apply the value. Made with new (count 1); release it at the end of the test.
class RecordingNode : public Node {
public:
    RecordingNode() { init(); }
    std::vector<std::string> calls;
    void clearCalls() { calls.clear(); }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == name ? 1 : 0;
        return n;
    }

    void setPosition(const Vec2& p) override {
        calls.push_back("position");
        Node::setPosition(p);
    }
    void setPositionX(float x) override {
        calls.push_back("positionX");
        Node::setPositionX(x);
    }
    void setPositionY(float y) override {
        calls.push_back("positionY");
        Node::setPositionY(y);
    }
    void setScaleX(float s) override {
        calls.push_back("scaleX");
        Node::setScaleX(s);
    }
    void setScaleY(float s) override {
        calls.push_back("scaleY");
        Node::setScaleY(s);
    }
    void setScale(float s) override {
        calls.push_back("scale");
        Node::setScale(s);
    }
    void setRotation(float r) override {
        calls.push_back("rotation");
        Node::setRotation(r);
    }
    void setRotationX(float r) override {
        calls.push_back("rotationX");
        Node::setRotationX(r);
    }
    void setRotationY(float r) override {
        calls.push_back("rotationY");
        Node::setRotationY(r);
    }
    void setSkewX(float k) override {
        calls.push_back("skewX");
        Node::setSkewX(k);
    }
    void setSkewY(float k) override {
        calls.push_back("skewY");
        Node::setSkewY(k);
    }
    void setVisible(bool v) override {
        calls.push_back("visible");
        Node::setVisible(v);
    }
    void setOpacity(std::uint8_t o) override {
        calls.push_back("opacity");
        Node::setOpacity(o);
    }
    void setColor(const Color3B& c) override {
        calls.push_back("color");
        Node::setColor(c);
    }
};

// Releases a node made with new at scope end.
struct NodeHolder {
    explicit NodeHolder(Node* n) : node(n) {}
    NodeHolder(const NodeHolder&) = delete;
    NodeHolder& operator=(const NodeHolder&) = delete;
    ~NodeHolder() { node->release(); }
    Node* node;
};

} // namespace action_test
