/*
 * Checks how acceleration samples are passed to registered listeners. A sample is handed to the
 * listeners in registration order and remembered as the last one. The listeners write into a
 * common journal, which shows both who was called and in what order. A listener can also run an
 * action inside its callback, which is how the tests change the registrations while a sample is
 * being delivered.
 */
#include "engine/base/Object.h"
#include "engine/input/Accelerometer.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine = vorlen::engine;
using engine::Acceleration;
using engine::Accelerometer;
using engine::AccelerometerDelegate;

namespace {

// One delivered sample with its receiver. Values are compared exactly, which works because they
// are passed on without arithmetic.
struct Sample {
    std::string who;
    double x, y, z;
    bool operator==(const Sample&) const = default;
};

class Listener : public AccelerometerDelegate {
public:
    // Keeps a reference to the journal, so the journal has to outlive the listener.
    Listener(std::string name, std::vector<Sample>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    // Runs once, within the next callback, after the sample has been recorded.
    std::function<void()> onNext;

    void didAccelerate(const Acceleration& a) override {
        m_journal.push_back(Sample{m_name, a.x, a.y, a.z});
        if (onNext) {
            // The action is taken out before it runs, so it cannot run twice and may set a new
            // one. A moved-from function has an unspecified state, hence the explicit null.
            auto action = std::move(onNext);
            onNext = nullptr;
            action();
        }
    }

private:
    std::string m_name;
    std::vector<Sample>& m_journal;
};

// Reference counted as well as a listener, so registration can hold a reference to it.
class CountedListener : public engine::Object, public Listener {
public:
    CountedListener(std::vector<Sample>& journal, int* destroyed)
        : Listener("counted", journal), m_destroyed(destroyed) {}
    ~CountedListener() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(Accelerometer, EverySampleReachesEveryListenerInRegistrationOrder) {
    Accelerometer accelerometer;
    std::vector<Sample> journal;
    Listener outgoing("outgoing", journal), incoming("incoming", journal);
    accelerometer.addDelegate(&outgoing);
    accelerometer.addDelegate(&incoming);
    accelerometer.addDelegate(&outgoing); // twice changes nothing
    accelerometer.handleAcceleration(0.1, -0.9, 0.25);
    // This form also carries a timestamp, which the journal does not record but
    // getLastAcceleration returns.
    accelerometer.handleAcceleration(Acceleration{1.5, 0.0, -1.0, 42.0});
    EXPECT_EQ(journal, (std::vector<Sample>{{"outgoing", 0.1, -0.9, 0.25},
                                            {"incoming", 0.1, -0.9, 0.25},
                                            {"outgoing", 1.5, 0.0, -1.0},
                                            {"incoming", 1.5, 0.0, -1.0}}));
    EXPECT_EQ(accelerometer.getLastAcceleration().timestamp, 42.0);
    EXPECT_EQ(accelerometer.getLastAcceleration().x, 1.5);
}

TEST(Accelerometer, ListenersChangedDuringASampleFollowTheNextSampleRule) {
    Accelerometer accelerometer;
    std::vector<Sample> journal;
    Listener a("a", journal), b("b", journal), c("c", journal);
    accelerometer.addDelegate(&a);
    accelerometer.addDelegate(&b);
    // Runs during the first sample, before b's turn. Removal acts at once, so b gets nothing; c
    // waits for the second sample.
    a.onNext = [&] {
        accelerometer.removeDelegate(&b);
        accelerometer.addDelegate(&c);
    };
    accelerometer.handleAcceleration(1, 2, 3);
    accelerometer.handleAcceleration(4, 5, 6);
    EXPECT_EQ(journal, (std::vector<Sample>{{"a", 1, 2, 3}, {"a", 4, 5, 6}, {"c", 4, 5, 6}}));
}

TEST(Accelerometer, NoListenerMeansNothingIsCalledAndRemovalStopsDelivery) {
    Accelerometer accelerometer;
    std::vector<Sample> journal;
    Listener a("a", journal);
    accelerometer.handleAcceleration(1, 1, 1);
    accelerometer.addDelegate(&a);
    accelerometer.removeDelegate(&a);
    accelerometer.handleAcceleration(2, 2, 2);
    // Registered again so that removeAllDelegates has something to remove.
    accelerometer.addDelegate(&a);
    accelerometer.removeAllDelegates();
    accelerometer.handleAcceleration(3, 3, 3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(accelerometer.getDelegateCount(), 0u);
}

TEST(Accelerometer, ObjectListenersAreHeldWhileRegistered) {
    Accelerometer accelerometer;
    std::vector<Sample> journal;
    int destroyed = 0;
    auto* listener = new CountedListener(journal, &destroyed);
    accelerometer.addDelegate(listener);
    // One reference from new and one from the registration.
    EXPECT_EQ(listener->getReferenceCount(), 2);
    // Gives up both references while the listener's own callback is running. By the time
    // handleAcceleration returns, the listener must have been destroyed exactly once.
    listener->onNext = [&] {
        accelerometer.removeDelegate(listener);
        listener->release();
    };
    accelerometer.handleAcceleration(0, 0, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(journal.size(), 1u);
}

} // namespace
