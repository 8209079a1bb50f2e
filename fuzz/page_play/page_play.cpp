// Fuzz target of a whole page: the input is a project file and a page file, separated by the
// first line "@@page@@" (without it, a fixed small project file and the whole input as the page).
// The project is loaded as the player loads it, its page p1 is built, put on stage with its
// prologue triggered, and a few frames are stepped and drawn at 64 x 48 pixels. Any input must end
// without a crash, a hang, a leak or a read out of bounds.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace vorlen;

// Frames stepped for every input, and their length in seconds.
constexpr int kFrames = 4;
constexpr float kFrameSeconds = 0.25f;

constexpr std::string_view kSeparator = "\n@@page@@\n";
constexpr std::string_view kProjectFile =
    "[V1][O[D[66[Sh]][68[D[65[I0]][66[A[D[65[Sipad]][66[Bt]][67[S1024,768]]]]]]][6a[I0]]"
    "[6d[Sp1]][6e[I1]]]]";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "page_play: %s\n", what);
    std::abort();
}

// The project folder and the save folder, made once per run.
const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/vorlen-fuzz-page-play-XXXXXX";
        if (!mkdtemp(pattern))
            fail("no temporary folder");
        std::filesystem::create_directories(std::string(pattern) + "/data/h");
        return std::string(pattern);
    }();
    return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        fail("cannot write a project file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        fail("cannot write a project file");
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        engine::Log::setSink(nullptr);
        VLSPlatform::sharedPlatform()->setWritablePath(folder() + "/data/");
        engine::Director::shared().setOpenGLView(engine::GLView::create(engine::Size{64, 48}));
        return true;
    }();
    (void)prepared;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSeparator);
    const std::string_view project =
        split == std::string_view::npos ? kProjectFile : input.substr(0, split);
    const std::string_view page =
        split == std::string_view::npos ? input : input.substr(split + kSeparator.size());
    writeFile(folder() + "/h_RM.vltf", project);
    writeFile(folder() + "/h_SYM_p1.vltf", page);

    engine::ReleasePool::push();
    VLSAutoreleasePool::pushPool();
    {
        std::string error;
        engine::Ref<VLSResourceManager> manager =
            engine::retainRef(VLSResourceManager::loadProject("h", folder(), &error));
        // Only the page of this input's file: a start page of another name reads no file.
        engine::Ref<VLSSymbol> symbol =
            manager ? engine::adoptRef(manager->newSymbol("p1", true)) : nullptr;
        if (symbol) {
            engine::Scene* scene = engine::Scene::create();
            if (engine::Node* node = symbol->getNode())
                scene->addChild(node);
            engine::Director& director = engine::Director::shared();
            director.runWithScene(scene);
            symbol->triggerPrologueActionGroups(0.0f);
            for (int i = 0; i < kFrames; ++i) {
                director.stepFrame(kFrameSeconds);
                engine::SceneRenderer().renderScene(scene);
            }
            director.runWithScene(engine::Scene::create());
            director.stepFrame(kFrameSeconds);
        }
    }
    VLSAutoreleasePool::popPool();
    engine::ReleasePool::pop();
    return 0;
}
