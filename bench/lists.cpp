// Scrolling a long list: the cost of a frame should not grow with the items out of view.
//
// Two vertical plain lists of 200 x 30 items, each item a group holding a 180 x 24 sprite, in a
// 480 x 320 scene: one of 100 items and one of 10,000, both showing the same 320 points of
// items. A frame is one finger move of 4 points through the list's touch dispatch (up and down
// between 20 and 300 points of the view) and the scene drawn by the engine's renderer.
//   list/100      frames of the short list;
//   list/10000    frames of the long list.
// The ratio compares the CPU time of a frame: long / short (1.0 means the items out of view
// cost nothing).

#include "bench/BenchSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSPlainList.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vorlen;
using namespace vorlen::engine;

constexpr int kScreenW = 480;
constexpr int kScreenH = 320;
constexpr int kItemW = 200;
constexpr int kItemH = 30;
constexpr int kViewH = 320;
constexpr float kStep = 4.0f;

VLSNumber* num(int v) {
    return VLSNumber::numberWithInteger(v);
}
VLSNumber* real(double v) {
    return VLSNumber::numberWithDouble(v);
}
VLSString* str(const std::string& s) {
    return VLSString::stringWithString(s);
}
VLSCodeDictionary* dict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    for (const auto& [code, value] : codes)
        d->setObjectForKey(value, code);
    return d;
}

// A vertical plain list of count items: a background, the items layer (the view), the items
// from the top down. Ids are 1-based in the dictionaries.
VLSCodeDictionary* listDictionary(int count) {
    std::string children;
    for (int i = 0; i < count; ++i) {
        if (i)
            children += ',';
        children += std::to_string(4 + i);
    }
    const std::string view = std::to_string(kItemW) + "," + std::to_string(kViewH);
    VLSArray* resources = VLSArray::array();
    resources->addObject(dict({{1, num(1008)}}));
    resources->addObject(dict({{1, num(1003)}, {101, num(2)}, {206, str(view)}}));
    resources->addObject(dict({{1, num(1009)},
                               {101, num(3)},
                               {205, str("0,0")},
                               {206, str(view)},
                               {207, str("0,0")},
                               {301, str(children)}}));
    const int length = count * kItemH;
    for (int i = 0; i < count; ++i) {
        resources->addObject(
            dict({{1, num(1003)},
                  {101, num(4 + i)},
                  {201, num(3)},
                  {205, str("0," + std::to_string(length - kItemH * (i + 1)))},
                  {206, str(std::to_string(kItemW) + "," + std::to_string(kItemH))},
                  {207, str("0,0")}}));
    }
    VLSCodeDictionary* d = dict({{1, num(1008)},
                                 {100, str("list")},
                                 {206, str(view)},
                                 {301, str("2,3")},
                                 {407, num(4 + count)},
                                 {504, num(1)},
                                 {505, real(length)}});
    d->setObjectForKey(resources, 406);
    return d;
}

struct Stage {
    VLSPlainList* list = nullptr;
    Scene* scene = nullptr;
    float y = 0.0f; // the finger
    float step = kStep;
    float time = 0.0f;
};

VLSResourceManager* g_manager = nullptr;
Texture* g_texture = nullptr;
Stage g_short;
Stage g_long;

bool prepare(Stage& stage, int count) {
    auto* resource = g_manager->newResourceWithProperties(listDictionary(count), nullptr, false);
    stage.list = dynamic_cast<VLSPlainList*>(resource);
    if (!stage.list)
        return false;
    Node* node = stage.list->getNode();
    for (VLSGraphic* item : stage.list->getItems()) {
        Sprite* sprite = Sprite::createWithTexture(g_texture);
        if (!item || !item->getNodeIfAny() || !sprite)
            return false;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({10, 3});
        item->getNodeIfAny()->addChild(sprite);
    }
    stage.scene = Scene::create();
    stage.scene->retain();
    stage.scene->addChild(node);
    // The finger goes down near the bottom of the view, the first items in view.
    stage.y = 20.0f;
    stage.list->dispatchTouch(VLSTouch(VLSTouch::kBegan, {100, stage.y}, 0.0f), {100, stage.y});
    return true;
}

bool prepare() {
    Director& director = Director::shared();
    director.setOpenGLView(GLView::create(Size(kScreenW, kScreenH)));
    Renderer::shared().setScreenSize(kScreenW, kScreenH, 1.0f);
    std::vector<std::uint8_t> pixels(180 * 24 * 4, 200);
    Image* image = Image::createWithPixels(pixels.data(), 180, 24);
    g_texture = image ? Texture::createWithImage(image) : nullptr;
    if (!g_texture)
        return false;
    g_texture->retain();
    g_manager = new VLSResourceManager("bench", nullptr, nullptr);
    VLSAutoreleasePool::pushPool();
    const bool ok = prepare(g_short, 100) && prepare(g_long, 10000);
    VLSAutoreleasePool::popPool();
    ReleasePool::current().drain();
    return ok;
}

// One finger move and the scene drawn. The finger goes up and down inside the view.
void frame(Stage& stage) {
    if ((stage.step > 0 && stage.y + stage.step > kViewH - 20.0f) ||
        (stage.step < 0 && stage.y + stage.step < 20.0f))
        stage.step = -stage.step;
    stage.y += stage.step;
    stage.time += 1.0f / 60.0f;
    const Vec2 at{100, stage.y};
    stage.list->dispatchTouch(VLSTouch(VLSTouch::kMoved, at, stage.time), at);
    SceneRenderer(Renderer::shared()).renderScene(stage.scene);
}

void BM_Short(benchmark::State& state) {
    for (auto _ : state)
        frame(g_short);
}
BENCHMARK(BM_Short)->Name("list/100")->Unit(benchmark::kMicrosecond);

void BM_Long(benchmark::State& state) {
    for (auto _ : state)
        frame(g_long);
}
BENCHMARK(BM_Long)->Name("list/10000")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (!prepare()) {
        std::fprintf(stderr, "lists: cannot prepare the lists\n");
        return 1;
    }
    std::printf("lists: 100 and 10000 items of %d x %d, %d points in view, %g points per frame\n",
                kItemW, kItemH, kViewH, static_cast<double>(kStep));
    vorlen::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double shortFrame = reporter.seconds("list/100");
    const double longFrame = reporter.seconds("list/10000");
    if (shortFrame > 0 && longFrame > 0)
        std::printf("ratio (10000-item frame / 100-item frame): %.3f\n", longFrame / shortFrame);
    return 0;
}
