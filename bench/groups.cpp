// Starting and stopping many action groups: a page of 5,000 graphic groups, each the target of
// a looping action group (2 s) with one relative move. Every 2 s all 5,000 groups end, stop and
// start again in the same frame. Each iteration steps one loop period (128 frames of 1/64 s)
// and times every frame; the program prints the slowest frame of a period (the loop end) over
// the median frame. Starts and stops take constant time, so the loop-end frame stays within a
// small factor of a normal one (the target is at most 2) however many groups run.
//
// Frames are timed in the thread's CPU time: the slowest frame of a period is otherwise the one
// the scheduler happened to interrupt on a loaded machine. The wall-clock ratio is printed too.

#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <time.h>
#include <vector>

namespace {

using namespace vorlen;
using bench::num;
using bench::real;
using bench::resource;
using bench::str;

constexpr int kGroups = 5000;
constexpr float kDt = 1.0f / 64.0f;
constexpr double kLoopSeconds = 2.0;
constexpr int kFramesPerPeriod = 128;
// Resources per graphic: the graphic group, its action group, the move.
constexpr int kPerGraphic = 3;

VLSCodeDictionary* pageProperties() {
    VLSArray* resources = VLSArray::array();
    resources->addObject(resource(1011, 1, {}));
    std::string children;
    for (int i = 0; i < kGroups; ++i) {
        const int group = 2 + kPerGraphic * i;
        const int timeline = group + 1;
        const int move = group + 2;
        if (i)
            children += ',';
        children += std::to_string(group);
        const std::string position =
            std::to_string(i % 100 * 10) + "," + std::to_string(i / 100 * 15);
        resources->addObject(resource(1003, group, {{205, str(position)}, {206, str("8,8")}}));
        resources->addObject(resource(2002, timeline,
                                      {{206, VLSNumber::numberWithDouble(kLoopSeconds)},
                                       {301, str(std::to_string(move))},
                                       {305, VLSNumber::numberWithBoolean(true)}}));
        resources->addObject(resource(2018, move,
                                      {{201, num(group)},
                                       {202, num(timeline)},
                                       {206, VLSNumber::numberWithDouble(kLoopSeconds)},
                                       {501, str("5,0")}}));
    }
    VLSCodeDictionary* page = resource(1011, 1, {});
    page->setObjectForKey(str("1000,800"), 206);
    page->setObjectForKey(str(children), 301);
    page->setObjectForKey(num(1 + kPerGraphic * kGroups), 407);
    page->setObjectForKey(resources, 406);
    return page;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every timed frame and the slowest frame of each period, in seconds: CPU time of the thread
// and wall-clock time.
std::vector<double> g_frames;
std::vector<double> g_periodWorst;
std::vector<double> g_wallFrames;
std::vector<double> g_wallPeriodWorst;

void stepPeriod(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0.0;
        double worst = 0.0;
        double wallWorst = 0.0;
        for (int f = 0; f < kFramesPerPeriod; ++f) {
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = threadSeconds();
            engine::Director::shared().stepFrame(kDt);
            VLSAutoreleasePool::drainBottomPool();
            const double seconds = threadSeconds() - cpuBegin;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            g_frames.push_back(seconds);
            g_wallFrames.push_back(wall);
            worst = std::max(worst, seconds);
            wallWorst = std::max(wallWorst, wall);
            total += seconds;
        }
        g_periodWorst.push_back(worst);
        g_wallPeriodWorst.push_back(wallWorst);
        state.SetIterationTime(total);
    }
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    engine::Director::shared().setContentScaleFactor(1.0f);
    auto* manager = new VLSResourceManager("bench", nullptr, nullptr);
    auto* page = dynamic_cast<VLSSymbol*>(
        manager->newResourceWithProperties(pageProperties(), nullptr, false));
    if (!page) {
        std::fprintf(stderr, "groups: the bench page could not be made\n");
        return 1;
    }
    engine::Director::shared().runWithScene(VLSCCPageScene::pageWithSymbol(page));
    engine::Director::shared().stepFrame(0.0f);
    for (int i = 0; i < kGroups; ++i) {
        const auto id = static_cast<std::uint32_t>(1 + kPerGraphic * i + 1);
        page->triggerAction(dynamic_cast<VLSAction*>(page->getResource(id)));
    }
    // Past the first loop end, so every group has restarted once.
    for (int f = 0; f < kFramesPerPeriod + kFramesPerPeriod / 2; ++f) {
        engine::Director::shared().stepFrame(kDt);
        VLSAutoreleasePool::drainBottomPool();
    }
    const std::size_t running = page->getRunningActionGroups().size();

    vorlen::bench::RatioReporter reporter;
    benchmark::RegisterBenchmark("Groups/loopPeriod", stepPeriod)
        ->UseManualTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double normal = median(g_frames);
    const double loopEnd = median(g_periodWorst);
    const double wallNormal = median(g_wallFrames);
    const double wallLoopEnd = median(g_wallPeriodWorst);
    std::printf("running groups: %zu (of %d)\n", running, kGroups);
    std::printf("median frame:                       %9.1f us CPU, %9.1f us wall\n", normal * 1e6,
                wallNormal * 1e6);
    std::printf("loop-end frame (slowest of period): %9.1f us CPU, %9.1f us wall\n", loopEnd * 1e6,
                wallLoopEnd * 1e6);
    if (wallNormal > 0)
        std::printf("wall-clock ratio: %.2f\n", wallLoopEnd / wallNormal);
    if (normal > 0)
        std::printf("ratio (loop-end frame / median frame, CPU time, target <= 2): %.2f\n",
                    loopEnd / normal);
    page->interruptAllActions(nullptr);
    engine::Director::purgeShared();
    page->release();
    manager->release();
    VLSAutoreleasePool::drainBottomPool();
    engine::ReleasePool::current().drain();
    benchmark::Shutdown();
    return running == static_cast<std::size_t>(kGroups) ? 0 : 1;
}
