// Particle holders: the definition read from the project once, kept while used, dropped by the
// last user, and a missing or broken file.

#include "engine/base/Dictionary.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/resources/VLSParticleHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::MediaHoldersTest;

// A small readable definition. The value 50 is looked for again in the particle system built from
// it.
const char* const kFire = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>50</integer>
  <key>life</key><real>2</real>
</dict>
</plist>
)";

// Two users share one definition. The pointer comparisons show that asking again, or losing one of
// the users, gives no second copy.
TEST_F(MediaHoldersTest, ParticleDefinitionIsReadOnceAndDroppedByTheLastUser) {
    writeBytes("effects/fire.plist", kFire);
    VLSResourceManager* manager = project({holder(3004, 1, "effects/fire.plist")});
    auto* particles = resource<VLSParticleHolder>(manager, 0);
    ASSERT_NE(particles, nullptr);
    // This getter just reports what is loaded and does not read the file itself.
    EXPECT_EQ(particles->getLoadedParticleDict(), nullptr);
    particles->increaseReference();
    particles->increaseReference();
    particles->preloadData();
    engine::Dictionary* definition = particles->getLoadedParticleDict();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(particles->getParticleDict(), definition);
    // The engine builds a system from it.
    engine::ParticleSystem* system = engine::ParticleSystem::create(definition);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getDefinition().maxParticles, 50);

    // The test's own reference keeps the definition valid after the holder lets go, so that its
    // count can still be read.
    definition->retain();
    const int held = definition->getReferenceCount();
    particles->decreaseReference();
    EXPECT_EQ(particles->getLoadedParticleDict(), definition);
    particles->decreaseReference();
    EXPECT_EQ(particles->getLoadedParticleDict(), nullptr);
    // With the last user gone the holder has given back exactly one reference.
    EXPECT_EQ(definition->getReferenceCount(), held - 1);
    definition->release();
}

TEST_F(MediaHoldersTest, MissingOrBrokenParticleFileGivesNullOneLineAndIsTriedAgain) {
    // The text breaks off inside the dictionary, so the file exists but cannot be parsed.
    writeBytes("broken.plist", "<plist><dict><key>life</key>");
    VLSResourceManager* manager =
        project({holder(3004, 1, "missing.plist"), holder(3004, 2, "broken.plist")});
    for (std::uint32_t index : {0u, 1u}) {
        auto* particles = resource<VLSParticleHolder>(manager, index);
        ASSERT_NE(particles, nullptr);
        SCOPED_TRACE(particles->getFileName());
        engine::Log::clear();
        EXPECT_EQ(particles->getParticleDict(), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(particles->getRuntimeFullPath()), std::string::npos)
            << logLines()[0];
        // Puts a readable file under the same name. The same holder must now succeed, so a failure
        // is not kept as its result.
        writeBytes(particles->getFileName(), kFire);
        EXPECT_NE(particles->getParticleDict(), nullptr);
    }
}

} // namespace
} // namespace vorlen
