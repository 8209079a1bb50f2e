// The row music action follows its row: its sound is the row's file, taken again when the row
// changes or goes; stopping a recording stores it as a new row.

#include "TableTestSupport.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "host/DesktopHost.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSTableItemBGMAction.h"

#include <filesystem>

namespace tables_test {
namespace {

// Gives the row music actions a Java side to play and record through: a fake JVM that JniLookup
// hands out and a desktop host that answers its calls.
class RowMusicTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        engine::JniLookup::setJavaVM(m_jvm.getJavaVM());
    }
    // The managers go first, so that whatever the actions release at their end still finds the
    // JVM.
    void TearDown() override {
        managers.clear();
        engine::JniLookup::setJavaVM(nullptr);
        TableTest::TearDown();
    }
    static VLSCodeDictionary* music(int operation, int row) {
        return test::dict({{1, test::num(2062)},
                           {403, test::num(operation)},
                           {501, test::str("songs")},
                           {502, test::str("sound")},
                           {503, test::num(row)}});
    }
    engine::FakeJvm m_jvm;
    // Built from m_jvm, so it has to stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    host::DesktopHost m_host{m_jvm};
};

TEST_F(RowMusicTest, TheSoundIsTheRowsFileAndFollowsTheRow) {
    // The action follows row 2, which does not exist yet: it has no sound, but already observes
    // the row and so notices its arrival.
    VLSResourceManager* manager = load({tableProperties("songs", {{"sound", 3}}), music(0, 2)});
    auto* action = dynamic_cast<VLSTableItemBGMAction*>(manager->getResource(1));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getTableItemAudioHolder(), nullptr);
    EXPECT_EQ(manager->getTable("songs")->getObserverCount(2), 1u);
    manager->updateTableItem("songs", {{"sound", "1wav"}}, 2);
    ASSERT_NE(action->getTableItemAudioHolder(), nullptr);
    // The value "1wav" in row 2 of songs gives table, column, row and extension:
    // songs_sound_DBF2.wav.
    EXPECT_EQ(action->getTableItemAudioHolder()->getRuntimeFullPath(),
              saveDir() + "songs_sound_DBF2.wav");
    // Another row changes nothing.
    VLSAudioHolder* holder = action->getTableItemAudioHolder();
    manager->updateTableItem("songs", {{"sound", "1mp3"}}, 3);
    EXPECT_EQ(action->getTableItemAudioHolder(), holder);
    manager->getTable("songs")->deleteItem(2);
    EXPECT_EQ(action->getTableItemAudioHolder(), nullptr);
    // Gone with its project: no observer is left behind.
    VLSTable* table = manager->getTable("songs");
    // Index 1 is the action. The table stays loaded, so its observer count can still be read
    // afterwards.
    manager->removeRuntimeResource(1);
    EXPECT_EQ(table->getObserverCount(2), 0u);
}

TEST_F(RowMusicTest, StoppingARecordingStoresItAsANewRow) {
    VLSResourceManager* manager =
        load({test::dict({{1, test::num(3001)}, {201, test::str("voice.wav")}}),
              tableProperties("songs", {{"sound", 3}}), music(8, 0), music(9, 0)},
             {{115, test::num(1)}});
    // Index 2 holds operation 8, which starts the recording; index 3 holds operation 9, which
    // stops it.
    dynamic_cast<VLSTableItemBGMAction*>(manager->getResource(2))->actionCall();
    EXPECT_TRUE(m_host.isRecording());
    // Ten frames of 1/60 s let about 0.17 s pass while recording.
    for (int i = 0; i < 10; ++i)
        engine::Director::shared().stepFrame(1.0f / 60.0f);
    dynamic_cast<VLSTableItemBGMAction*>(manager->getResource(3))->actionCall();
    EXPECT_FALSE(m_host.isRecording());
    // The actions name row 0, which stands for a new row; in the empty table that becomes row 1.
    VLSTableItem* row = manager->getTable("songs")->searchItemAtRow(1);
    ASSERT_NE(row, nullptr);
    std::string path;
    ASSERT_TRUE(dynamic_cast<VLSFileColumn*>(row->getColumnForName("sound"))->getFilePath(path));
    EXPECT_EQ(path, saveDir() + "songs_sound_DBF1.wav");
    EXPECT_GE(std::filesystem::file_size(path), 44u); // at least a WAV header
}

} // namespace
} // namespace tables_test
