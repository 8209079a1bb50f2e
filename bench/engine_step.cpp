// One engine frame step against the plain loop that does the same arithmetic.
//
//   Director/stepFrame  10,000 nodes on the running scene, each running a move-to and a fade-to
//                       (long enough never to finish); one iteration is one stepFrame(1/64 s):
//                       input delivery, clock, the action runner stepping 20,000 actions through
//                       the action protocol and the nodes' virtual setters, timers, the scene
//                       change stage and the release-pool drain.
//   PlainLoop/structs   the floor: 10,000 structs holding a start and end position, a start and
//                       end opacity and an elapsed time; one iteration adds dt, clamps the
//                       progress and writes the interpolated position and opacity, as the two
//                       actions do.
// The ratio is the CPU time of one frame step over the CPU time of one plain-loop pass (lower is
// better; the target is at most 10).
//
// Allocations: operator new is replaced by a counting one. After a warm-up the program steps
// kSteadySteps frames and counts every allocation made meanwhile; it prints the count and exits
// with status 1 when it is not zero.

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vorlen::engine;

constexpr int kNodes = 10000;
constexpr float kDt = 1.0f / 64.0f;
// Long enough that no action finishes while the benchmark runs (2^20 s of frames).
constexpr float kActionSeconds = 1048576.0f;
constexpr int kWarmUpSteps = 64;
constexpr int kSteadySteps = 1000;

// The stage of the frame-step benchmark: a scene with kNodes children, each running a move-to
// and a fade-to.
void buildStage() {
    Director& director = Director::shared();
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setPosition({static_cast<float>(i % 100), static_cast<float>(i / 100)});
        node->setOpacity(static_cast<std::uint8_t>(i % 256));
        scene->addChild(node);
        node->runAction(MoveTo::create(kActionSeconds, {1000.0f - i % 100, 500.0f + i / 100}));
        node->runAction(FadeTo::create(kActionSeconds, static_cast<std::uint8_t>(255 - i % 256)));
    }
    director.runWithScene(scene);
    for (int i = 0; i < kWarmUpSteps; ++i)
        director.stepFrame(kDt);
}

void BM_DirectorStep(benchmark::State& state) {
    Director& director = Director::shared();
    for (auto _ : state) {
        director.stepFrame(kDt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectorStep)->Name("Director/stepFrame")->Unit(benchmark::kMicrosecond);

// What the two actions do for one node, written out flat.
struct Mover {
    float startX, startY, deltaX, deltaY, endX, endY;
    float x, y;
    std::uint8_t fromOpacity, toOpacity, opacity;
    double elapsed;
    float duration;
};

std::vector<Mover> makeMovers() {
    std::vector<Mover> movers(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        Mover& m = movers[static_cast<std::size_t>(i)];
        m.startX = static_cast<float>(i % 100);
        m.startY = static_cast<float>(i / 100);
        m.endX = 1000.0f - i % 100;
        m.endY = 500.0f + i / 100;
        m.deltaX = m.endX - m.startX;
        m.deltaY = m.endY - m.startY;
        m.x = m.startX;
        m.y = m.startY;
        m.fromOpacity = static_cast<std::uint8_t>(i % 256);
        m.toOpacity = static_cast<std::uint8_t>(255 - i % 256);
        m.opacity = m.fromOpacity;
        m.elapsed = 0.0;
        m.duration = kActionSeconds;
    }
    return movers;
}

void BM_PlainLoop(benchmark::State& state) {
    std::vector<Mover> movers = makeMovers();
    for (auto _ : state) {
        for (Mover& m : movers) {
            m.elapsed += kDt;
            double p = m.elapsed / m.duration;
            if (p > 1.0)
                p = 1.0;
            const float t = static_cast<float>(p);
            if (t == 1.0f) {
                m.x = m.endX;
                m.y = m.endY;
            } else {
                m.x = m.startX + m.deltaX * t;
                m.y = m.startY + m.deltaY * t;
            }
            float o = static_cast<float>(m.fromOpacity) +
                      (static_cast<float>(m.toOpacity) - static_cast<float>(m.fromOpacity)) * t;
            if (!(o > 0.0f))
                o = 0.0f;
            if (o > 255.0f)
                o = 255.0f;
            m.opacity = static_cast<std::uint8_t>(o);
        }
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Name("PlainLoop/structs")->Unit(benchmark::kMicrosecond);

// Steps kSteadySteps frames of the built stage and answers how many allocations they made.
std::uint64_t countSteadyStateAllocations() {
    Director& director = Director::shared();
    const std::uint64_t before = vorlen::bench::allocationCount();
    for (int i = 0; i < kSteadySteps; ++i)
        director.stepFrame(kDt);
    return vorlen::bench::allocationCount() - before;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    const std::uint64_t beforeStage = vorlen::bench::allocationCount();
    buildStage();
    // Shows that the counter sees the engine's allocations at all.
    std::printf("allocations while building the stage: %llu\n",
                static_cast<unsigned long long>(vorlen::bench::allocationCount() - beforeStage));
    const std::size_t running = Director::shared().getActionManager().getNumberOfRunningActions();
    if (running != 2u * kNodes) {
        std::fprintf(stderr, "engine_step: %zu actions running, expected %d\n", running,
                     2 * kNodes);
        return 1;
    }
    const std::uint64_t allocations = countSteadyStateAllocations();
    std::printf("allocations in %d steady-state frame steps (10,000 nodes, 20,000 actions): %llu\n",
                kSteadySteps, static_cast<unsigned long long>(allocations));

    vorlen::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double step = reporter.seconds("Director/stepFrame");
    const double floor = reporter.seconds("PlainLoop/structs");
    if (step > 0 && floor > 0) {
        std::printf("frame step (10,000 nodes, move-to + fade-to): %9.1f us\n", step * 1e6);
        std::printf("plain loop (10,000 structs, same arithmetic): %9.1f us\n", floor * 1e6);
        std::printf("ratio (frame step / plain loop, target <= 10): %.2f\n", step / floor);
    }
    Director::purgeShared();
    ReleasePool::current().drain();
    benchmark::Shutdown();
    return allocations == 0 ? 0 : 1;
}
