/*
 * Tests a sprite that shows a symbol belonging to another project. The fixture writes project "q"
 * to a scratch directory and registers a lookup that turns the id "q" into that directory.
 * Building a page's node then makes the sprite find the sub-project's manager and take the symbol
 * from it, so project and lookup must both exist before a page is built. The cases cover a
 * successful fit, the two ways the symbol can be absent, and replication.
 */
#include "tests/graphics/SpriteTestSupport.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSSubProjectSprite.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::arr;
using test::boolean;
using test::dict;
using test::num;
using test::str;

// Project "p" shows symbols of project "q", found through the directory lookup.
class SubProjectSpriteTest : public test::SpriteTest {
protected:
    void SetUp() override {
        test::SpriteTest::SetUp();
        project({});
        m_other = m_scratch.file("q");
        std::filesystem::create_directories(m_scratch.file("data/q"));
        writeProjectFile(
            m_other + "/q_RM.vltf",
            dict({{102, str("q")},
                  {104, dict({{101, num(0)}, {102, arr({test::device("ipad", "1024,768")})}})},
                  {106, num(0)}}));
        VLSCodeDictionary* emblem = test::symbolDict(
            1001, {{100, str("emblem")}, {206, str("40,40")}, {403, boolean(false)}}, {});
        // The file name joins the project id and the symbol name, so a sprite naming "emblem" in
        // "q" leads to this file.
        writeProjectFile(m_other + "/q_SYM_emblem.vltf", emblem);
        // The lookup is registered statically, so it captures a local copy of the path; using
        // m_other inside it would capture the fixture itself and tie the lookup to its lifetime.
        const std::string other = m_other;
        VLSResourceManager::setProjectDirectoryLookup(
            [other](const std::string& id, std::string& directory) {
                // Any id but "q" is refused and leaves the directory unset, which is what makes
                // "r" an unknown project below.
                if (id != "q")
                    return false;
                directory = other;
                return true;
            });
    }
    // Code 401 names the sub-project and 301 the symbol in it. The 40 x 40 area in 302 covers the
    // whole emblem.
    static VLSCodeDictionary* spriteDict(const std::string& projectId, const std::string& name) {
        return dict({{1, num(1017)},
                     {206, str("20,20")},
                     {301, str(name)},
                     {302, str("0,0,40,40")},
                     {401, str(projectId)}});
    }
    std::string m_other;
};

// The symbol comes from the sub-project's manager, which this project's manager loads once and
// keeps; the sprite fits it like any symbol sprite.
TEST_F(SubProjectSpriteTest, SymbolComesFromTheSubProjectsManager) {
    VLSSymbol* page = leafSymbol({}, spriteDict("q", "emblem"));
    ASSERT_NE(page->getNode(), nullptr);
    auto* sprite = at<VLSSubProjectSprite>(page, kLeafId);
    ASSERT_NE(sprite, nullptr);
    VLSSymbol* emblem = sprite->getSymbolIfAny();
    ASSERT_NE(emblem, nullptr);
    VLSResourceManager* sub = sprite->getSubResourceManager();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub, manager);
    EXPECT_EQ(emblem->getResourceManager(), sub);
    // Asking by id again must give the same pointer, which shows the sub-project was not loaded a
    // second time.
    EXPECT_EQ(manager->getSubResourceManager("q"), sub);
    EXPECT_EQ(emblem->getParent(), sprite);
    // Sprite width 20 over area width 40 gives 0.5.
    EXPECT_FLOAT_EQ(emblem->getScale().x, 0.5f);
    EXPECT_EQ(emblem->getLayer()->getParent(), sprite->getNodeIfAny());
    EXPECT_TRUE(sprite->initNode());
}

// An unknown sub-project or a symbol it does not have: no symbol, initNode fails, the page
// still builds.
TEST_F(SubProjectSpriteTest, UnknownSubProjectOrSymbolFailsInitNode) {
    // The first pair fails in the directory lookup; the second gets past it, but "q" has no symbol
    // file called "nothing".
    for (const auto& [projectId, name] : {std::pair{"r", "emblem"}, std::pair{"q", "nothing"}}) {
        SCOPED_TRACE(testing::Message() << projectId << " " << name);
        VLSSymbol* page = leafSymbol({}, spriteDict(projectId, name));
        ASSERT_NE(page->getNode(), nullptr);
        auto* sprite = at<VLSSubProjectSprite>(page, kLeafId);
        EXPECT_EQ(sprite->getSymbolIfAny(), nullptr);
        EXPECT_FALSE(sprite->initNode());
    }
}

TEST_F(SubProjectSpriteTest, ReplicaNamesTheSameSubProject) {
    // The original gets no resource manager, so the comparison rests on the stored names alone and
    // no sub-project is needed.
    VLSSubProjectSprite original(spriteDict("q", "emblem"));
    VLSResource* copy = original.replicate(nullptr);
    auto* replica = dynamic_cast<VLSSubProjectSprite*>(copy);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getSubProjectName(), "q");
    EXPECT_EQ(replica->getSymbolName(), "emblem");
    copy->release();
}

} // namespace
} // namespace vorlen
