// Rendering a frame of sprites against compositing the same images with pixman directly.
//
// A 1024 x 768 scene holds 200 sprites of one 64 x 64 picture (a premultiplied gradient with a
// transparent corner), each turned by its own angle, scaled a little and drawn at opacity 128,
// placed from a fixed seed. Then:
//   Renderer/frame   one frame through the engine: clear the screen, visit the scene (node
//                    transforms, the sprites' quads, the renderer's composites);
//   pixman/floor     the same work without the engine: fill the screen, then 200 bilinear OVER
//                    composites with the same transforms, the same opacity mask and the same
//                    destination boxes, all computed before timing;
//   Renderer/snapshotPng  the 1024 x 768 screen encoded and written as PNG (the snapshots' fast
//                    form: Up-filtered rows, level 1), into a temporary folder.
// The floor declares the pixels in pixman's a8r8g8b8 format, as the renderer does (its fastest
// bilinear paths; the operations treat the colour channels alike, so RGBA bytes come out right).
// The ratio compares the CPU time of a frame: engine / floor (1.0 means as fast).

#include "bench/BenchSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/system/Random48.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen::engine;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kSprites = 200;
// The picture's arithmetic depends on this side: x * 4 peaks at 252 and 255 - x * 2 falls to 129.
// A side above 64 would make x * 4 wrap in its 8-bit cast.
constexpr int kSide = 64;

// Everything the pixman loop needs, built once by prepare() so that the timed part only sets
// transforms and composites. dst draws into the storage of screen, so that vector must not be
// resized or freed while dst is in use.
struct Floor {
    pixman_image_t* dst = nullptr;
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    std::vector<std::uint32_t> screen;
    // One composite: transform takes screen pixels back to picture pixels, and the box is the part
    // of the screen it touches, already clipped.
    struct Item {
        pixman_transform_t transform;
        int x, y, w, h;
    };
    std::vector<Item> items;
};

Scene* g_scene = nullptr;
Floor g_floor;
// Outlives prepare() because the floor's source image reads these bytes in place.
std::vector<std::uint8_t> g_picture;
std::string g_folder;

std::vector<std::uint8_t> makePicture() {
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &px[(y * kSide + x) * 4];
            // Cuts a transparent triangle out of the corner at (0,0): row 0 loses 16 pixels, row
            // 15 loses one, later rows none.
            const int a = (x + y < 16) ? 0 : 255;
            p[0] = premultiplySample(std::uint8_t(x * 4), std::uint8_t(a));
            p[1] = premultiplySample(std::uint8_t(y * 4), std::uint8_t(a));
            p[2] = premultiplySample(std::uint8_t(255 - x * 2), std::uint8_t(a));
            p[3] = std::uint8_t(a);
        }
    return px;
}

// Builds the engine's scene first, then derives the floor from the finished sprites, so both sides
// draw the same placements. Any failure returns false and main stops before a benchmark runs.
bool prepare() {
    Director& director = Director::shared();
    director.setOpenGLView(GLView::create(Size(kScreenW, kScreenH)));
    g_picture = makePicture();
    Image* image = Image::createWithPixels(g_picture.data(), kSide, kSide);
    Texture* texture = image ? Texture::createWithImage(image) : nullptr;
    if (!texture)
        return false;
    g_scene = Scene::create();
    // Keeps the scene alive past the pool drain at the end of this function; main gives the
    // reference back.
    g_scene->retain();
    Random48 random;
    random.srand48(20240611);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        if (!sprite)
            return false;
        // Braces evaluate their elements from left to right, so x always takes the first random
        // number and y the second. Changing the order or number of draws in this loop changes the
        // whole layout.
        sprite->setPosition(
            {float(random.drand48() * kScreenW), float(random.drand48() * kScreenH)});
        sprite->setRotation(float(random.drand48() * 360.0));
        sprite->setScale(float(0.8 + random.drand48() * 0.4));
        sprite->setOpacity(128);
        g_scene->addChild(sprite);
    }
    Renderer::shared().setScreenSize(kScreenW, kScreenH, 1.0f);

    // The floor: the same transforms and boxes, computed up front.
    g_floor.screen.assign(std::size_t(kScreenW) * kScreenH, 0);
    // The stride is in bytes, hence the width times 4.
    g_floor.dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenW, kScreenH,
                                           g_floor.screen.data(), kScreenW * 4);
    g_floor.src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                 reinterpret_cast<std::uint32_t*>(g_picture.data()), kSide * 4);
    pixman_image_set_filter(g_floor.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // pixman colours have 16 bits per channel; multiplying by 257 widens an 8-bit value exactly
    // (255 becomes 65535, 128 becomes 32896).
    pixman_color_t half = {128 * 257, 128 * 257, 128 * 257, 128 * 257};
    g_floor.mask = pixman_image_create_solid_fill(&half);
    // Turns the scene's upward y into the screen's downward y: a point at height 20 lands on y =
    // 768 - 20 = 748.
    const Affine projection{1, 0, 0, -1, 0, float(kScreenH)};
    for (Node* child : g_scene->getChildren()) {
        // The cast holds because only sprites were added to this scene.
        auto* sprite = static_cast<Sprite*>(child);
        Sprite::Quad quad;
        if (!sprite->getQuad(&quad))
            return false;
        const Affine m = Affine::concat(
            Affine::concat(quad.regionToNode, sprite->getNodeToWorldTransform()), projection);
        // pixman asks where each destination pixel comes from in the source, so the
        // picture-to-screen matrix is inverted. With a plain scale of 2 and tx = 10, ia is 0.5 and
        // itx is -5, which takes screen x 10 back to picture x 0.
        const double det = double(m.a) * m.d - double(m.b) * m.c;
        const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
        const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
        Floor::Item item;
        pixman_transform_t& t = item.transform;
        // Each row yields one source coordinate, so ic, not ib, stands beside ia: u = ia * x + ic
        // * y + itx.
        t.matrix[0][0] = pixman_double_to_fixed(ia);
        t.matrix[0][1] = pixman_double_to_fixed(ic);
        t.matrix[0][2] = pixman_double_to_fixed(itx);
        t.matrix[1][0] = pixman_double_to_fixed(ib);
        t.matrix[1][1] = pixman_double_to_fixed(id);
        t.matrix[1][2] = pixman_double_to_fixed(ity);
        t.matrix[2][0] = t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int c = 0; c < 4; ++c) {
            // The two bits of c pick the corner: c = 2 gives (0,64), c = 3 gives (64,64).
            const double u = (c & 1) ? kSide : 0, v = (c & 2) ? kSide : 0;
            const double px = m.a * u + m.c * v + m.tx, py = m.b * u + m.d * v + m.ty;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
        // One extra pixel on each side leaves room for the blended edge, then the box is clipped:
        // a minX of -3.2 gives -5 and becomes 0, a maxX of 1030.5 gives 1032 and becomes 1024.
        const int x0 = std::max(0, int(std::floor(minX)) - 1);
        const int y0 = std::max(0, int(std::floor(minY)) - 1);
        const int x1 = std::min(kScreenW, int(std::ceil(maxX)) + 1);
        const int y1 = std::min(kScreenH, int(std::ceil(maxY)) + 1);
        // Nothing of this box is on the screen, so the item count can be lower than the sprite
        // count.
        if (x0 >= x1 || y0 >= y1)
            continue;
        item.x = x0;
        item.y = y0;
        item.w = x1 - x0;
        item.h = y1 - y0;
        g_floor.items.push_back(item);
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vorlen-bench-render-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    g_folder = pattern;
    ReleasePool::current().drain();
    return true;
}

void BM_RendererFrame(benchmark::State& state) {
    Renderer& renderer = Renderer::shared();
    for (auto _ : state) {
        SceneRenderer(renderer).renderScene(g_scene);
        benchmark::DoNotOptimize(renderer.getScreen().getPixels());
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RendererFrame)->Name("Renderer/frame")->Unit(benchmark::kMillisecond);

void BM_PixmanFloor(benchmark::State& state) {
    const pixman_box32_t all = {0, 0, kScreenW, kScreenH};
    pixman_color_t black = {0, 0, 0, 0xffff};
    for (auto _ : state) {
        // SRC overwrites the previous frame; without it the sprites would pile up over older ones.
        pixman_image_fill_boxes(PIXMAN_OP_SRC, g_floor.dst, &black, 1, &all);
        for (const Floor::Item& item : g_floor.items) {
            // All items share one source image, so its transform must be set just before each
            // composite.
            pixman_image_set_transform(g_floor.src, &item.transform);
            // The source origin repeats the box's corner because the transform expects screen
            // coordinates; zeros there would shift the picture. The solid mask is the same
            // everywhere, so its origin can stay 0,0.
            pixman_image_composite32(PIXMAN_OP_OVER, g_floor.src, g_floor.mask, g_floor.dst, item.x,
                                     item.y, 0, 0, item.x, item.y, item.w, item.h);
        }
        benchmark::DoNotOptimize(g_floor.screen.data());
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanFloor)->Name("pixman/floor")->Unit(benchmark::kMillisecond);

void BM_SnapshotPng(benchmark::State& state) {
    Renderer& renderer = Renderer::shared();
    // Draws the scene once outside the timing, so the PNG has real content even when a filter
    // leaves the frame benchmark out.
    SceneRenderer(renderer).renderScene(g_scene);
    const std::string path = g_folder + "/snapshot.png";
    std::string error;
    for (auto _ : state) {
        if (!renderer.saveScreenPng(path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = double(std::filesystem::file_size(path, ec));
}
BENCHMARK(BM_SnapshotPng)->Name("Renderer/snapshotPng")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // Must come before the benchmarks run, since they read the globals it fills.
    if (!prepare()) {
        std::fprintf(stderr, "render: cannot prepare the scene\n");
        return 1;
    }
    std::printf("scene: %d x %d, %d sprites of %d x %d, opacity 128, turned and scaled; %zu "
                "composites in the floor\n",
                kScreenW, kScreenH, kSprites, kSide, kSide, g_floor.items.size());
    vorlen::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds("Renderer/frame");
    const double floor = reporter.seconds("pixman/floor");
    const double png = reporter.seconds("Renderer/snapshotPng");
    // Guards the divisions when a benchmark has no time to report.
    if (ours > 0 && floor > 0) {
        std::printf("engine frame  %7.1f fps (%.2f ms CPU per frame, one core)\n", 1.0 / ours,
                    ours * 1e3);
        std::printf("pixman floor  %7.1f fps (%.2f ms CPU per frame)\n", 1.0 / floor, floor * 1e3);
        std::printf("ratio (engine frame time / pixman floor time): %.3f\n", ours / floor);
    }
    if (png > 0)
        std::printf("snapshot to PNG at %d x %d: %.2f ms\n", kScreenW, kScreenH, png * 1e3);
    g_scene->release();
    pixman_image_unref(g_floor.src);
    pixman_image_unref(g_floor.mask);
    pixman_image_unref(g_floor.dst);
    std::error_code ignored;
    // The error_code form does not throw, so a folder that cannot be removed leaves the exit
    // status alone.
    std::filesystem::remove_all(g_folder, ignored);
    Director::purgeShared();
    Renderer::purgeShared();
    benchmark::Shutdown();
    return 0;
}
