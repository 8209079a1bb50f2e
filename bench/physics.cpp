// The page's physics tick against Box2D's own step of the same world.
//
//   Player/physicsTick  a physics page of 200 dynamic physics layers (boxes of 16 x 16 points in
//                       10 rows of 20 stacks) on a static ground; one iteration is the page's
//                       tick: every body of a layer that leads its body takes its node's state,
//                       the world steps 1/64 s (8 velocity and 1 position iterations), and every
//                       dynamic layer's node takes its body's position and rotation.
//   Box2D/step          the floor: the same b2World, stepped by Box2D alone with the same dt and
//                       iterations, no node sync.
// Both run after a warm-up in which the stacks have come to rest (bodies never sleep on a page,
// so every step still solves every contact). The ratio is the CPU time of the player's tick over
// Box2D's step (lower is better; the target is at most 1.2).
//
// Allocations: operator new is replaced by a counting one; the program prints how many
// allocations kSteadySteps player ticks made and exits with status 1 when there were any.

#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace vorlen;
using bench::num;
using bench::real;
using bench::resource;
using bench::str;

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kLayers = kColumns * kRows;
constexpr float kDt = 1.0f / 64.0f;
constexpr int kWarmUpSteps = 640;
constexpr int kSteadySteps = 1000;

// The page's file form: resource 1 the page, 2 the ground, then the boxes.
VLSCodeDictionary* pageProperties() {
    VLSArray* resources = VLSArray::array();
    resources->addObject(resource(1011, 1, {}));
    resources->addObject(resource(1010, 2,
                                  {{205, str("400,16")},
                                   {206, str("800,32")},
                                   {401, VLSNumber::numberWithBoolean(true)},
                                   {402, real(0.6)}}));
    std::string children = "2";
    for (int i = 0; i < kLayers; ++i) {
        const int index = 3 + i;
        children += "," + std::to_string(index);
        const int column = i % kColumns, row = i / kColumns;
        const std::string position =
            std::to_string(20 + column * 40) + "," + std::to_string(40 + row * 17);
        resources->addObject(resource(
            1010, index,
            {{205, str(position)}, {206, str("16,16")}, {402, real(0.6)}, {403, real(1.0)}}));
    }
    VLSCodeDictionary* page = resource(1011, 1, {});
    page->setObjectForKey(str("800,600"), 206);
    page->setObjectForKey(str(children), 301);
    page->setObjectForKey(num(2 + kLayers), 407);
    page->setObjectForKey(VLSNumber::numberWithBoolean(true), 501);
    page->setObjectForKey(str("0,-1"), 504);
    page->setObjectForKey(resources, 406);
    return page;
}

VLSPage* g_page = nullptr;

void playerTick() {
    g_page->updateTick(kDt, nullptr);
}

void box2dStep() {
    g_page->getWorld()->Step(kDt, VLSPage::kVelocityIterations, VLSPage::kPositionIterations);
}

void runSteps(benchmark::State& state, void (*step)()) {
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    engine::Director::shared().setContentScaleFactor(1.0f);
    vorlen::bench::RatioReporter reporter;

    auto* manager = new VLSResourceManager("bench", nullptr, nullptr);
    g_page = dynamic_cast<VLSPage*>(
        manager->newResourceWithProperties(pageProperties(), nullptr, false));
    if (!g_page || !g_page->getNode() || g_page->getWorld()->GetBodyCount() != kLayers + 2) {
        std::fprintf(stderr, "physics: the bench page could not be made\n");
        return 1;
    }
    g_page->setPhysicsRunning(true);
    for (int i = 0; i < kWarmUpSteps; ++i)
        playerTick();

    const std::uint64_t before = vorlen::bench::allocationCount();
    for (int i = 0; i < kSteadySteps; ++i)
        playerTick();
    const std::uint64_t allocations = vorlen::bench::allocationCount() - before;

    // Every node shows its body, a number and above the ground.
    int shown = 0;
    for (std::uint32_t id = 2; id < 2 + kLayers; ++id) {
        auto* layer = dynamic_cast<VLSPhysicsLayer*>(g_page->getResource(id));
        const engine::Vec2 p = layer ? layer->getNode()->getPosition() : engine::Vec2();
        shown += layer && std::isfinite(p.x) && p.y > 32.0f &&
                         std::fabs(layer->getBody()->GetPosition().y * 32.0f - p.y) < 1e-3f
                     ? 1
                     : 0;
    }

    benchmark::RegisterBenchmark("Box2D/step", [](benchmark::State& state) {
        runSteps(state, box2dStep);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Player/physicsTick", [](benchmark::State& state) {
        runSteps(state, playerTick);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("layers showing their bodies: %d of %d\n", shown, kLayers);
    std::printf("allocations in %d steady player ticks: %llu\n", kSteadySteps,
                static_cast<unsigned long long>(allocations));
    const double player = reporter.seconds("Player/physicsTick");
    const double floor = reporter.seconds("Box2D/step");
    if (player > 0 && floor > 0) {
        std::printf("player tick (200 dynamic layers, sync + step): %9.1f us\n", player * 1e6);
        std::printf("Box2D step (the same world):                   %9.1f us\n", floor * 1e6);
        std::printf("ratio (player tick / Box2D step, target <= 1.2): %.3f\n", player / floor);
    }
    if (allocations != 0)
        std::fprintf(stderr, "physics: steady ticks allocated (they must not)\n");
    g_page->release();
    manager->release();
    VLSAutoreleasePool::drainBottomPool();
    engine::ReleasePool::current().drain();
    benchmark::Shutdown();
    return allocations == 0 && shown == kLayers ? 0 : 1;
}
