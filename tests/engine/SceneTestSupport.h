#pragma once

// Shared pieces of the scene, director and action tests: a fixture that gives every test a
// fresh director and clock, an event log, nodes that record their notices, an interval
// action that records its protocol calls and one that logs them as a part of a composed action.

#include "engine/actions/ActionInterval.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/system/Clock.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scene_test {

using namespace vorlen::engine;

// 1/64 s: exact in binary, 0.5 s is 32 frames.
inline constexpr float kDt = 1.0f / 64.0f;

// Owns one reference of an object made with new (count 1) and releases it at scope end.
template <typename T>
class Owned {
public:
    explicit Owned(T* object) : m_object(object) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (m_object)
            m_object->release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object;
};

struct EventLog {
    std::vector<std::string> events;
    void add(const std::string& e) { events.push_back(e); }
    // Events that contain `part`.
    std::vector<std::string> with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find(part) != std::string::npos)
                out.push_back(e);
        return out;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::purgeShared();
        Clock::shared().reset();
        ReleasePool::current().drain();
    }
    void TearDown() override {
        Director::purgeShared();
        ReleasePool::current().drain();
        Clock::shared().reset();
    }
    Director& director() { return Director::shared(); }
    // Steps n frames of kDt.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().stepFrame(kDt);
    }
    std::uint64_t frame() { return director().getFrameCount(); }
    // Outlives TearDown, so notices sent while the director is purged still have somewhere to go.
    EventLog log;
};

// A node that logs "<name> enter", "<name> finished", "<name> exit" with the frame number.
template <typename Base>
class NoticeRecorder : public Base {
public:
    NoticeRecorder(std::string name, EventLog* log) : m_name(std::move(name)), m_log(log) {
        Base::init();
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finished");
        Base::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }

private:
    void note(const char* what) {
        m_log->add(m_name + " " + what + " @" + std::to_string(Director::shared().getFrameCount()));
    }
    std::string m_name;
    EventLog* m_log;
};

using NoticeNode = NoticeRecorder<Node>;
using NoticeScene = NoticeRecorder<Scene>;

// An interval action that records start, update(t), stop and the steps' dt.
class ProbeAction : public ActionInterval {
public:
    explicit ProbeAction(float duration) { initWithDuration(duration); }
    void startWithTarget(Node* target) override {
        ++starts;
        ActionInterval::startWithTarget(target);
    }
    void step(float dt) override {
        steps.push_back(dt);
        stepFrames.push_back(Director::shared().getFrameCount());
        ActionInterval::step(dt);
    }
    void update(float t) override { updates.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    int starts = 0;
    int stops = 0;
    std::vector<float> steps;
    std::vector<std::uint64_t> stepFrames;
    std::vector<float> updates;
};

// A part of a composed action that records its runs into a shared log: "<name> start",
// "<name> <t>", "<name> stop". Autoreleased; its reverse logs under "<name>'".
class Part : public ActionInterval {
public:
    Part(std::string name, float duration, EventLog* log) : m_name(std::move(name)), m_log(log) {
        initWithDuration(duration);
        autorelease();
    }
    void startWithTarget(Node* target) override {
        m_log->add(m_name + " start");
        ActionInterval::startWithTarget(target);
    }
    void update(float t) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.4g", t);
        m_log->add(m_name + buf);
    }
    void stop() override {
        m_log->add(m_name + " stop");
        ActionInterval::stop();
    }
    Part* reverse() const override { return new Part(m_name + "'", m_duration, m_log); }

private:
    std::string m_name;
    EventLog* m_log;
};

} // namespace scene_test
