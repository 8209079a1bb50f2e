// The player's action layer against the engine's own actions, one frame step each.
//
//   Player/stepFrame  a page of 1,000 graphic groups, each the target of a looping action group
//                     (2 s) of a relative move, a fade and a relative rotation over 2 s; one
//                     iteration is one stepFrame(1/64 s) and the drain of the player's value
//                     pool: the groups' timelines and tails, the pausable member actions on the
//                     groups' nodes, the fades passing opacity down, and every 2 s the stops,
//                     the finished groups and their restarts.
//   Engine/stepFrame  the floor: 1,000 engine nodes on a scene, each running the engine's own
//                     move-by, fade-to and rotate-by of 2 s, each repeated for ever.
// The ratio is the CPU time of the player's frame over the engine's (lower is better; the target
// is at most 3).
//
// Allocations: operator new is replaced by a counting one. After a warm-up that passes the end of
// the first loop period (so every group has stopped and restarted once), each stage steps
// kSteadySteps frames (several loop periods, restarts included) and the program prints how many
// allocations they made, and how many of them fell in frames in which no engine action started
// or ended. Steady looping allocates nothing: the program exits with status 1 when either stage
// allocates at all.

#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateActions.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vorlen;
using bench::num;
using bench::real;
using bench::resource;
using bench::str;

constexpr int kGroups = 1000;
constexpr float kDt = 1.0f / 64.0f;
constexpr double kLoopSeconds = 2.0;
// Resources per graphic: the group, its action group, the move, the fade, the rotation.
constexpr int kPerGraphic = 5;
// One and a half loop periods: past the first restart, clear of the second.
constexpr int kWarmUpSteps = 192;
constexpr int kSteadySteps = 1000;

// The page's file form: resource 1 the page, then kPerGraphic resources per graphic.
VLSCodeDictionary* pageProperties() {
    VLSArray* resources = VLSArray::array();
    resources->addObject(resource(1011, 1, {}));
    std::string children;
    for (int i = 0; i < kGroups; ++i) {
        const int group = 2 + kPerGraphic * i; // 1-based file indexes
        const int timeline = group + 1;
        const int move = group + 2;
        const int fade = group + 3;
        const int turn = group + 4;
        if (i)
            children += ',';
        children += std::to_string(group);
        const std::string position =
            std::to_string(i % 40 * 25) + "," + std::to_string(i / 40 * 30);
        resources->addObject(resource(1003, group, {{205, str(position)}, {206, str("20,20")}}));
        resources->addObject(resource(2002, timeline,
                                      {{206, real(kLoopSeconds)},
                                       {301, str(std::to_string(move) + "," + std::to_string(fade) +
                                                 "," + std::to_string(turn))},
                                       {305, VLSNumber::numberWithBoolean(true)}}));
        const std::pair<std::uint32_t, VLSObject*> member[] = {
            {201, num(group)}, {202, num(timeline)}, {206, real(kLoopSeconds)}};
        resources->addObject(
            resource(2018, move, {member[0], member[1], member[2], {501, str("10,0")}}));
        resources->addObject(
            resource(2017, fade, {member[0], member[1], member[2], {501, num(128)}}));
        resources->addObject(
            resource(2019, turn, {member[0], member[1], member[2], {501, real(90.0)}}));
    }
    VLSCodeDictionary* page = resource(1011, 1, {});
    page->setObjectForKey(str("1000,800"), 206);
    page->setObjectForKey(str(children), 301);
    page->setObjectForKey(num(1 + kPerGraphic * kGroups), 407);
    page->setObjectForKey(resources, 406);
    return page;
}

struct PlayerStage {
    VLSResourceManager* manager = nullptr;
    VLSSymbol* page = nullptr;
};

PlayerStage buildPlayerStage() {
    PlayerStage stage;
    stage.manager = new VLSResourceManager("bench", nullptr, nullptr);
    VLSResource* made = stage.manager->newResourceWithProperties(pageProperties(), nullptr, false);
    stage.page = dynamic_cast<VLSSymbol*>(made);
    if (!stage.page)
        return stage;
    engine::Director::shared().runWithScene(VLSCCPageScene::pageWithSymbol(stage.page));
    engine::Director::shared().stepFrame(0.0f);
    for (int i = 0; i < kGroups; ++i) {
        const auto id = static_cast<std::uint32_t>(1 + kPerGraphic * i + 1);
        stage.page->triggerAction(dynamic_cast<VLSAction*>(stage.page->getResource(id)));
    }
    return stage;
}

void playerFrame() {
    engine::Director::shared().stepFrame(kDt);
    VLSAutoreleasePool::drainBottomPool();
}

void buildEngineStage() {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kGroups; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition({static_cast<float>(i % 40 * 25), static_cast<float>(i / 40 * 30)});
        node->setContentSize({20.0f, 20.0f});
        scene->addChild(node);
        const auto seconds = static_cast<float>(kLoopSeconds);
        node->runAction(
            engine::RepeatForever::create(engine::MoveBy::create(seconds, {10.0f, 0.0f})));
        node->runAction(engine::RepeatForever::create(engine::FadeTo::create(seconds, 128)));
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(seconds, 90.0f)));
    }
    engine::Director::shared().runWithScene(scene);
}

void engineFrame() {
    engine::Director::shared().stepFrame(kDt);
}

struct AllocationCount {
    std::uint64_t allocations = 0;
    int framesThatAllocated = 0;
    // Allocations in frames in which no engine action started or ended (the number of running
    // actions stayed the same).
    std::uint64_t inQuietFrames = 0;
};

AllocationCount countAllocations(void (*frame)(), int steps) {
    const engine::ActionManager& runner = engine::Director::shared().getActionManager();
    AllocationCount count;
    for (int i = 0; i < steps; ++i) {
        const std::size_t runningBefore = runner.getNumberOfRunningActions();
        const std::uint64_t before = vorlen::bench::allocationCount();
        frame();
        const std::uint64_t made = vorlen::bench::allocationCount() - before;
        count.allocations += made;
        count.framesThatAllocated += made ? 1 : 0;
        if (runner.getNumberOfRunningActions() == runningBefore)
            count.inQuietFrames += made;
    }
    return count;
}

void runFrames(benchmark::State& state, void (*frame)()) {
    for (auto _ : state) {
        frame();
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

    // The floor first, alone on the director.
    buildEngineStage();
    countAllocations(engineFrame, kWarmUpSteps);
    const std::size_t engineActions =
        engine::Director::shared().getActionManager().getNumberOfRunningActions();
    const AllocationCount engineAllocations = countAllocations(engineFrame, kSteadySteps);
    benchmark::RegisterBenchmark("Engine/stepFrame", [](benchmark::State& state) {
        runFrames(state, engineFrame);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    engine::Director::purgeShared();
    engine::ReleasePool::current().drain();

    // Then the player's page on a fresh director.
    engine::Director::shared().setContentScaleFactor(1.0f);
    PlayerStage stage = buildPlayerStage();
    if (!stage.page) {
        std::fprintf(stderr, "actions: the bench page could not be made\n");
        return 1;
    }
    countAllocations(playerFrame, kWarmUpSteps);
    const std::size_t playerActions =
        engine::Director::shared().getActionManager().getNumberOfRunningActions();
    const AllocationCount playerAllocations = countAllocations(playerFrame, kSteadySteps);
    benchmark::RegisterBenchmark("Player/stepFrame", [](benchmark::State& state) {
        runFrames(state, playerFrame);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("engine actions running: %zu; player engine actions running: %zu\n", engineActions,
                playerActions);
    std::printf("allocations in %d steady frames: engine %llu (in %d frames), player %llu (in %d "
                "frames, %llu of them in frames where no action started or ended)\n",
                kSteadySteps, static_cast<unsigned long long>(engineAllocations.allocations),
                engineAllocations.framesThatAllocated,
                static_cast<unsigned long long>(playerAllocations.allocations),
                playerAllocations.framesThatAllocated,
                static_cast<unsigned long long>(playerAllocations.inQuietFrames));
    const double player = reporter.seconds("Player/stepFrame");
    const double floor = reporter.seconds("Engine/stepFrame");
    if (player > 0 && floor > 0) {
        std::printf("player frame (1,000 groups, looping move + fade + rotation): %9.1f us\n",
                    player * 1e6);
        std::printf("engine frame (1,000 nodes, the same engine actions):         %9.1f us\n",
                    floor * 1e6);
        std::printf("ratio (player frame / engine frame, target <= 3): %.2f\n", player / floor);
    }
    if (playerAllocations.allocations != 0 || engineAllocations.allocations != 0)
        std::fprintf(stderr, "actions: steady looping allocated (it must not)\n");
    stage.page->interruptAllActions(nullptr);
    engine::Director::purgeShared();
    stage.page->release();
    stage.manager->release();
    VLSAutoreleasePool::drainBottomPool();
    engine::ReleasePool::current().drain();
    benchmark::Shutdown();
    return playerAllocations.allocations == 0 && engineAllocations.allocations == 0 ? 0 : 1;
}
