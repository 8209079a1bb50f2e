// Starting a page of many graphic groups: the page is made from its file form, its scene built
// and its first frame stepped. Every group sets its node's z-order as its node is built, so a
// cost per z-order change that grows with the number of siblings makes the start quadratic. The
// program starts a page of 5,000 groups and one of 500 and prints the time of the large start
// over ten times the small one: 1 when starting costs the same per graphic at both sizes.

#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using namespace vorlen;
using bench::num;
using bench::resource;
using bench::str;

constexpr int kLarge = 5000;
constexpr int kSmall = 500;

// A page of `count` graphic groups in a grid, listed in order; each group's z-order is its
// place in the list (counted from the end, so that every one differs from the default).
VLSCodeDictionary* pageProperties(int count) {
    VLSArray* resources = VLSArray::array();
    resources->addObject(resource(1011, 1, {}));
    std::string children;
    for (int i = 0; i < count; ++i) {
        const int group = 2 + i;
        if (i)
            children += ',';
        children += std::to_string(group);
        const std::string position =
            std::to_string(i % 100 * 10) + "," + std::to_string(i / 100 * 15);
        resources->addObject(resource(1003, group,
                                      {{205, str(position)},
                                       {206, str("8,8")},
                                       {214, VLSNumber::numberWithLong(count - i)}}));
    }
    VLSCodeDictionary* page = resource(1011, 1, {});
    page->setObjectForKey(str("1000,800"), 206);
    page->setObjectForKey(str(children), 301);
    page->setObjectForKey(num(1 + count), 407);
    page->setObjectForKey(resources, 406);
    return page;
}

VLSResourceManager* g_manager = nullptr;

void startPage(benchmark::State& state, int count) {
    VLSCodeDictionary* properties = pageProperties(count);
    properties->retain();
    VLSAutoreleasePool::drainBottomPool();
    for (auto _ : state) {
        auto* page = dynamic_cast<VLSSymbol*>(
            g_manager->newResourceWithProperties(properties, nullptr, false));
        if (!page) {
            state.SkipWithError("the bench page could not be made");
            break;
        }
        engine::Director::shared().runWithScene(VLSCCPageScene::pageWithSymbol(page));
        engine::Director::shared().stepFrame(0.0f);
        state.PauseTiming();
        engine::Director::purgeShared();
        engine::Director::shared().setContentScaleFactor(1.0f);
        page->release();
        VLSAutoreleasePool::drainBottomPool();
        engine::ReleasePool::current().drain();
        state.ResumeTiming();
    }
    properties->release();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    engine::Director::shared().setContentScaleFactor(1.0f);
    g_manager = new VLSResourceManager("bench", nullptr, nullptr);
    vorlen::bench::RatioReporter reporter;
    const std::string smallName = "GroupsPage/start" + std::to_string(kSmall);
    const std::string largeName = "GroupsPage/start" + std::to_string(kLarge);
    benchmark::RegisterBenchmark(smallName.c_str(), startPage, kSmall)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(largeName.c_str(), startPage, kLarge)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.seconds(smallName);
    const double large = reporter.seconds(largeName);
    std::printf("start of %d groups: %9.2f ms; of %d groups: %9.2f ms\n", kLarge, large * 1e3,
                kSmall, small * 1e3);
    if (small > 0)
        std::printf("ratio (%d groups / %d x %d groups, target ~1): %.3f\n", kLarge,
                    kLarge / kSmall, kSmall, large / (small * (kLarge / kSmall)));
    engine::Director::purgeShared();
    g_manager->release();
    VLSAutoreleasePool::drainBottomPool();
    engine::ReleasePool::current().drain();
    benchmark::Shutdown();
    return 0;
}
