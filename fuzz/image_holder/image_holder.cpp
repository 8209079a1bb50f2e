// Fuzz target of the image holder's load: the picture file read through the engine's file
// utilities, decoded by the holder's image type and put into the texture cache. The first byte is
// the image type (1 TIFF, 2 JPEG, any other value PNG); the rest is the file. Any file must give
// a texture or none without a crash, a leak or a read out of bounds; a texture must be the
// cache's entry under the holder's path with the picture's size, and clearing the holder must
// leave the cache empty.

#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Log.h"
#include "vorlen/resources/VLSImageHolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "image_holder: %s\n", what);
    std::abort();
}

// A holder whose image type the target sets.
class FuzzedImageHolder : public vorlen::VLSImageHolder {
public:
    void setImageType(std::int32_t type) { m_imageType = type; }
};

// One file, rewritten for every input, in a folder made once per run.
const std::string& picturePath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/vorlen-fuzz-image-holder-XXXXXX";
        if (!mkdtemp(pattern))
            fail("no temporary folder");
        return std::string(pattern) + "/picture";
    }();
    return path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        fail("cannot write the picture file");
    if (size && std::fwrite(data, 1, size, file) != size)
        fail("cannot write the picture file");
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const bool quiet = [] {
        vorlen::engine::Log::setSink(nullptr);
        return true;
    }();
    (void)quiet;
    using namespace vorlen::engine;
    const std::string& path = picturePath();
    writeFile(path, data + 1, size - 1);

    ReleasePool::push();
    auto* holder = new FuzzedImageHolder();
    holder->setImageType(data[0]);
    holder->setRuntimeFullPath(path.c_str());
    TextureCache& cache = TextureCache::shared();
    if (Texture* texture = holder->getTexture()) {
        if (cache.getTextureForKey(path) != texture)
            fail("the texture is not the cache's entry under the holder's path");
        const Image* image = texture->getImage();
        if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 ||
            texture->getPixelsWide() != image->getWidth() ||
            texture->getPixelsHigh() != image->getHeight())
            fail("texture and picture sizes disagree");
        if (holder->getTexture() != texture)
            fail("a loaded texture is not kept");
    } else if (cache.getTextureCount() != 0) {
        fail("a failed load left a texture in the cache");
    }
    holder->clearCachedData();
    if (cache.getTextureCount() != 0 || holder->getLoadedTexture())
        fail("clearing the holder left its texture behind");
    holder->release();
    ReleasePool::pop();
    return 0;
}
