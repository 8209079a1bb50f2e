// Imports through the host: the actions call the host's methods through the JNI bridge (the
// desktop host behind the JNI environment without a JVM), the host answers on the next frame by
// posting a message to the project, and the row is written or discarded.

#include "TableTestSupport.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "host/DesktopHost.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSImageMaskAction.h"
#include "vorlen/tables/VLSImportCameraAction.h"
#include "vorlen/tables/VLSImportVoiceRecordingAction.h"
#include "vorlen/tables/VLSTableItemBGMAction.h"
#include "vorlen/tables/VLSTableItemSprite.h"

#include <filesystem>
#include <fstream>

namespace tables_test {
namespace {

namespace fs = std::filesystem;

// A PNG of that size, every pixel of that colour.
void writePng(const std::string& path, int w, int h, std::uint8_t r, std::uint8_t a = 255) {
    // Four bytes per pixel, zero-filled, so green and blue stay 0 and the parameters set only red
    // and alpha.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 3] = a;
    }
    // A fatal assertion leaves only this helper, not the calling test, which runs on with the
    // failure recorded.
    ASSERT_TRUE(engine::Image::writePngFile(path, pixels.data(), w, h, 0));
}

// Builds the dictionary of an import action on the table "photos". The class code picks the kind
// of action and the column receives the file. Messages left empty are not put into the dictionary
// at all, so the action then has to supply its own.
VLSCodeDictionary* importAction(int classCode, const std::string& column,
                                const std::string& success = "", const std::string& fail = "") {
    VLSCodeDictionary* action = test::dict(
        {{1, test::num(classCode)}, {402, test::str("photos")}, {403, test::str(column)}});
    if (!success.empty())
        action->setObjectForKey(test::str(success), 501);
    if (!fail.empty())
        action->setObjectForKey(test::str(fail), 502);
    return action;
}

// Wires the desktop host to a fake JVM so that the actions' JNI calls reach it. A test loads a
// project, connects the host's answers with answerTo, calls the action and steps a frame to let
// the answer arrive. Tests that leave out answerTo play the host's part themselves through
// notifyMessage.
class ImportTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The lookup holds the VM statically, outside this object, so it must be set for each test
        // and cleared again in TearDown.
        engine::JniLookup::setJavaVM(m_jvm.getJavaVM());
    }
    void TearDown() override {
        // Undoes the set-up in reverse: the managers go while the JNI lookup still has its VM, and
        // the lookup lets go of the VM before m_jvm is destroyed.
        managers.clear();
        engine::JniLookup::setJavaVM(nullptr);
        TableTest::TearDown();
    }
    // The host's answers go to the project, as the player's entry point sends them.
    void answerTo(VLSResourceManager* manager) {
        // The poster keeps a plain pointer, so it is good only while that manager lives. After a
        // reload, answerTo has to be called again before another import.
        m_host.setMessagePoster([manager](const std::string& m) { manager->notifyMessage(m); });
    }
    static void frame() { engine::Director::shared().stepFrame(1.0f / 60.0f); }
    VLSTableItem* row(VLSResourceManager* manager, std::int64_t rowid) {
        return manager->getTable("photos")->searchItemAtRow(rowid);
    }
    std::string fileOf(VLSResourceManager* manager, std::int64_t rowid) {
        VLSTableItem* item = row(manager, rowid);
        auto* file = item ? dynamic_cast<VLSFileColumn*>(item->getColumnForName("pic")) : nullptr;
        std::string path;
        return file && file->getFilePath(path) ? path : "<none>";
    }

    // Declared before m_host, which is constructed with a reference to it and must be destroyed
    // first.
    engine::FakeJvm m_jvm;
    host::DesktopHost m_host{m_jvm};
};

TEST_F(ImportTest, CameraImportStoresTheHostsImageAsANewRowWithItsFile) {
    writePng(m_data.file("photo.png"), 4, 3, 200);
    m_host.setImportImage(m_data.file("photo.png"));
    // Resources are fetched by their position in this list: the text is 0, the table 1 and the
    // action 2.
    VLSResourceManager* manager =
        load({textNode("a photo"), tableProperties("photos", {{"pic", 3}, {"caption", 1, 1}}),
              importAction(2059, "pic", "took", "missed")});
    answerTo(manager);
    RecordingTableObserver all;
    // Registered under 0, the observer hears about row 1, which does not exist yet at this point.
    manager->getTable("photos")->addObserver(&all, 0);
    auto* camera = dynamic_cast<VLSImportCameraAction*>(manager->getResource(2));
    ASSERT_NE(camera, nullptr);
    camera->actionCall();
    // The call only starts the import. The row becomes visible to observers when the answer
    // arrives in the next frame, so nothing may be heard before it.
    EXPECT_TRUE(camera->isWaiting());
    EXPECT_TRUE(all.heard.empty());
    frame(); // the host's answer
    EXPECT_FALSE(camera->isWaiting());
    EXPECT_EQ(all.heard, std::vector<std::string>{"update:1"});
    // The file name is built from table, column and row id: "photos", "pic" and row 1 give
    // photos_pic_DBF1.png.
    EXPECT_EQ(fileOf(manager, 1), saveDir() + "photos_pic_DBF1.png");
    EXPECT_TRUE(fs::exists(saveDir() + "photos_pic_DBF1.png"));
    EXPECT_EQ(row(manager, 1)->getColumnForName("caption")->toString(), "a photo");
    // No pending file is left next to it.
    int files = 0;
    // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1. A pending file
    // left behind under that prefix would make the count 2.
    for (const auto& entry : fs::directory_iterator(saveDir()))
        files += entry.path().filename().string().rfind("photos_", 0) == 0;
    EXPECT_EQ(files, 1);
    // A second import makes row 2.
    camera->actionCall();
    frame();
    EXPECT_TRUE(fs::exists(saveDir() + "photos_pic_DBF2.png"));
    // The observer is a local of this test, while the managers are cleared later, in TearDown for
    // the last one, so it has to be unregistered before it goes out of scope.
    manager->getTable("photos")->removeObserver(&all, 0);
    frame();
    // The rows are there for the next run.
    managers.clear();
    // A fresh manager loads the same project, so row 2 and its file path must come from what was
    // saved.
    manager = load({textNode("a photo"), tableProperties("photos", {{"pic", 3}, {"caption", 1, 1}}),
                    importAction(2059, "pic", "took", "missed")});
    EXPECT_EQ(fileOf(manager, 2), saveDir() + "photos_pic_DBF2.png");
}

TEST_F(ImportTest, FailureAnswerDiscardsThePendingRow) {
    // No import image: the host answers with the failure message.
    VLSResourceManager* manager =
        load({tableProperties("photos", {{"pic", 3}}), importAction(2059, "pic")});
    answerTo(manager);
    auto* camera = dynamic_cast<VLSImportMediaAction*>(manager->getResource(1));
    camera->actionCall();
    // No messages were given in the dictionary, so both are the action's own. They must differ, or
    // the answer could not tell success from failure.
    EXPECT_NE(camera->getSuccessMessage(), camera->getFailMessage());
    frame();
    EXPECT_FALSE(camera->isWaiting());
    EXPECT_EQ(camera->getPendingRow(), nullptr);
    // searchAllItems returns false when the table has no rows, so the pending row must not have
    // been stored.
    EXPECT_FALSE(manager->getTable("photos")->searchAllItems());
    EXPECT_EQ(m_host.getPostedMessages(), std::vector<std::string>{camera->getFailMessage()});
}

TEST_F(ImportTest, ImageThatCannotBeDecodedStoresNothing) {
    // The text begins like a PNG signature but does not go on as one, so a check of the first four
    // bytes alone would accept it.
    std::ofstream(m_data.file("fake.png")) << "\x89PNG but not really";
    m_host.setImportImage(m_data.file("fake.png"));
    VLSResourceManager* manager =
        load({tableProperties("photos", {{"pic", 3}}), importAction(2058, "pic")});
    answerTo(manager);
    auto* library = dynamic_cast<VLSImportMediaAction*>(manager->getResource(1));
    // Looks for any file whose name starts with "photos_", which covers both a stored image and a
    // leftover pending file.
    auto noStoredFile = [&] {
        for (const auto& entry : fs::directory_iterator(saveDir()))
            EXPECT_EQ(entry.path().filename().string().rfind("photos_", 0), std::string::npos)
                << entry.path();
    };
    // The desktop host decodes the image before it answers: a failure answer, which discards
    // the pending row.
    engine::Log::clear();
    library->actionCall();
    frame();
    EXPECT_EQ(m_host.getPostedMessages(), std::vector<std::string>{library->getFailMessage()});
    EXPECT_FALSE(library->isWaiting());
    EXPECT_EQ(library->getPendingRow(), nullptr);
    EXPECT_FALSE(manager->getTable("photos")->searchAllItems());
    EXPECT_EQ(logLinesContaining("fake.png"), 1) << ::testing::PrintToString(logLines());
    noStoredFile();
    // A host that hands the file over without decoding it and answers with success: the player
    // checks the picture itself and stores nothing either.
    library->actionCall();
    // No frame is stepped after this second call, so the desktop host has not answered yet. The
    // test writes the broken file to the path the action asked for and sends the success message
    // in the host's place.
    std::ofstream(library->getSaveFilePath()) << "\x89PNG but not really";
    engine::Log::clear();
    manager->notifyMessage(library->getSuccessMessage());
    EXPECT_FALSE(manager->getTable("photos")->searchAllItems());
    // The table being empty is not enough here: the log line shows that the player itself refused
    // the picture, rather than a failure answer having discarded the row.
    EXPECT_EQ(logLinesContaining("the import stores nothing"), 1)
        << ::testing::PrintToString(logLines());
    noStoredFile();
}

TEST_F(ImportTest, AnImportOfTheLargestSizeIsReadAndOneByteMoreIsRefusedUnread) {
    // A host that hands over a file of that size (sparse: no bytes are written) and answers
    // with success. At the limit the file is read and found to be no picture; one byte more is
    // refused by its size alone.
    VLSResourceManager* manager =
        load({tableProperties("photos", {{"pic", 3}}), importAction(2059, "pic")});
    auto* camera = dynamic_cast<VLSImportMediaAction*>(manager->getResource(1));
    for (const std::uintmax_t size : {kVLSImportFileMax, kVLSImportFileMax + 1}) {
        SCOPED_TRACE(size);
        // The previous pass ended its import, so this call starts a new one with a pending file of
        // its own.
        camera->actionCall();
        const std::string pending = camera->getSaveFilePath();
        // The file has to exist before resize_file can extend it; closing the stream first makes
        // sure it is no longer open for writing.
        std::ofstream(pending, std::ios::binary).close();
        fs::resize_file(pending, size);
        engine::Log::clear();
        manager->notifyMessage(camera->getSuccessMessage());
        const bool fits = size <= kVLSImportFileMax;
        // The two log lines tell the two refusals apart: at the limit only the decoder complains,
        // and one byte above it only the size check does, which shows the content was not
        // examined.
        EXPECT_EQ(logLinesContaining("is larger than"), fits ? 0 : 1)
            << ::testing::PrintToString(logLines());
        EXPECT_EQ(logLinesContaining("no PNG, JPEG or TIFF image"), fits ? 1 : 0);
        EXPECT_FALSE(manager->getTable("photos")->searchAllItems());
        // The refused file is removed in both cases, so a large import does not stay on disk.
        EXPECT_FALSE(fs::exists(pending));
    }
}

TEST_F(ImportTest, HostThatNeverAnswersLeavesTheImportWaitingForTheSameRow) {
    writePng(m_data.file("photo.png"), 2, 2, 10);
    m_host.setImportImage(m_data.file("photo.png"));
    VLSResourceManager* manager =
        load({tableProperties("photos", {{"pic", 3}}), importAction(2059, "pic", "ok", "ko")});
    // No poster: the answers are dropped, as by a host that never answers.
    auto* camera = dynamic_cast<VLSImportMediaAction*>(manager->getResource(1));
    camera->actionCall();
    // The path and the pending row are remembered to show that a repeated call reuses them instead
    // of opening a second row.
    const std::string path = camera->getSaveFilePath();
    VLSTableItem* pending = camera->getPendingRow();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(camera->isWaiting());
    camera->actionCall(); // asked again: the same row, the same file
    EXPECT_EQ(camera->getPendingRow(), pending);
    EXPECT_EQ(camera->getSaveFilePath(), path);
    // The pending row exists in the action but is not yet among the table's items; only the
    // success message puts it there.
    EXPECT_FALSE(manager->getTable("photos")->searchAllItems());
    // Its answer, late, still stores the row.
    manager->notifyMessage("ok");
    EXPECT_TRUE(manager->getTable("photos")->searchAllItems());
}

TEST_F(ImportTest, ImageMaskStoresTheSourceMaskedByTheMaskAsANewRow) {
    // The source is opaque and 4 x 4, the mask transparent and 2 x 2, so size and alpha of the
    // result each show which picture they came from.
    writePng(saveDir() + "photos_pic_DBF1.png", 4, 4, 255);
    writePng(projectDir() + "/mask_model.png", 2, 2, 0, 0);
    VLSCodeDictionary* mask = importAction(2064, "pic");
    mask->setObjectForKey(test::num(1), 601);
    // Names the source picture by table, column and row: the "pic" file of row 1.
    mask->setObjectForKey(
        test::dict({{201, test::str("photos")}, {202, test::str("pic")}, {203, test::num(1)}}),
        602);
    VLSResourceManager* manager =
        load({test::dict({{1, test::num(3002)}, {201, test::str("mask.png")}}),
              tableProperties("photos", {{"pic", 3}}), mask});
    answerTo(manager);
    // Gives the table its row 1 to go with the file written above. The masked picture must then
    // become row 2 and leave row 1 in place.
    manager->updateTableItem("photos", {{"pic", "1png"}}, 1);
    auto* action = dynamic_cast<VLSImageMaskAction*>(manager->getResource(2));
    ASSERT_NE(action, nullptr);
    action->actionCall();
    frame();
    // Fatal, because the bytes read below are worthless if the row has no file.
    ASSERT_EQ(fileOf(manager, 2), saveDir() + "photos_pic_DBF2.png");
    std::ifstream in(saveDir() + "photos_pic_DBF2.png", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), engine::Image::Format::Png));
    // The result takes the source's width of 4, not the mask's 2.
    EXPECT_EQ(image.getWidth(), 4);
    // The mask is fully transparent: so is the result.
    EXPECT_EQ(image.getPixels()[3], 0);
}

TEST_F(ImportTest, VoiceRecordingCopiesTheRecordingIntoANewRow) {
    VLSResourceManager* manager =
        load({test::dict({{1, test::num(3001)}, {201, test::str("voice.wav")}}),
              tableProperties("photos", {{"pic", 3}}), importAction(2063, "pic")},
             {{115, test::num(1)}});
    auto* record = dynamic_cast<VLSImportVoiceRecordingAction*>(manager->getResource(2));
    ASSERT_NE(record, nullptr);
    record->actionCall();
    EXPECT_TRUE(m_host.isRecording());
    // 30 frames of 1/60 s let half a second pass while the host records.
    for (int i = 0; i < 30; ++i)
        frame();
    // Stopping stores the row directly: no answer is connected in this test and no frame follows,
    // yet row 1 is expected to be there at once.
    manager->stopRecordingVoice();
    const std::string file = fileOf(manager, 1);
    EXPECT_EQ(file, saveDir() + "photos_pic_DBF1.wav");
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so a file that cannot be read gives four null characters and the comparison
    // fails cleanly. A WAV file starts with the letters RIFF.
    char riff[4] = {};
    in.read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
    // Nothing waits for the next recording.
    EXPECT_EQ(manager->getRecordingAction(), nullptr);
}

TEST_F(ImportTest, RowSpriteShowsItsRowsImageAndItsOwnWithoutTheRow) {
    writePng(projectDir() + "/own_model.png", 8, 8, 1); // the device-specific name
    // The two pictures differ in width, 40 for the row's and 8 for the sprite's own, so the width
    // alone tells which one is shown.
    writePng(saveDir() + "photos_pic_DBF3.png", 40, 20, 250);
    VLSResourceManager* manager =
        load({test::dict({{1, test::num(3002)}, {201, test::str("own.png")}}),
              tableProperties("photos", {{"pic", 3}}),
              test::dict({{1, test::num(1016)},
                          {206, test::str("20,20")},
                          {304, test::num(1)},
                          {401, test::str("photos")},
                          {402, test::str("pic")},
                          {404, test::num(1)}})});
    auto* sprite = dynamic_cast<VLSTableItemSprite*>(manager->getResource(2));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->createNode(), nullptr);
    // Fetches the sprite and its texture again on each call, since the picture may have been
    // swapped in between. A missing sprite or texture counts as 0 x 0 and fails the comparison.
    auto shown = [&] {
        engine::Sprite* s = sprite->getCCSprite();
        return s && s->getTexture() ? s->getTexture()->getContentSizeInPixels()
                                    : engine::Size(0, 0);
    };
    // The row has not been stored yet, so the sprite shows its own picture.
    EXPECT_EQ(shown().width, 8.0f);
    // The stored text is "1png" although this is row 3: the row part of the file name comes from
    // the row id, giving photos_pic_DBF3.png.
    manager->updateTableItem("photos", {{"pic", "1png"}}, 3);
    sprite->updateRowID(3);
    EXPECT_EQ(shown().width, 40.0f);
    // Fit: 20/40 and 20/20 -> both axes 0.5.
    EXPECT_FLOAT_EQ(sprite->getCCSprite()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getCCSprite()->getScaleY(), 0.5f);
    // Nothing is called on the sprite after this, so it has to hear of the deletion as the row's
    // observer. It falls back to its own picture and stays registered for row 3, exactly once.
    manager->getTable("photos")->deleteItem(3);
    EXPECT_EQ(shown().width, 8.0f);
    EXPECT_EQ(manager->getTable("photos")->getObserverCount(3), 1u);
}

TEST_F(ImportTest, ScaleModesOfTheRowSprite) {
    const engine::Size graphic(20, 20);
    struct Case {
        int mode;
        engine::Size image;
        float x, y;
    };
    // For the 20 x 20 graphic, mode 0 leaves the image unscaled. Mode 1 applies the width ratio to
    // both axes: 20/40 = 0.5 and 20/10 = 2, and for the 40 x 80 image still 0.5, although its
    // height ratio is 0.25. Mode 2 applies the height ratio, 20/10 = 2, to both. Mode 3 scales
    // each axis by its own ratio, 0.5 and 2, which distorts the image.
    const Case cases[] = {
        {0, {40, 10}, 1, 1},       {1, {40, 10}, 0.5f, 0.5f}, {1, {10, 5}, 2, 2},
        {1, {40, 80}, 0.5f, 0.5f}, {2, {40, 10}, 2, 2},       {3, {40, 10}, 0.5f, 2},
    };
    for (const Case& c : cases) {
        // scaleFor is static and works on sizes alone, so the modes can be tested without a
        // project, a row or a texture.
        const engine::Vec2 s = VLSTableItemSprite::scaleFor(c.mode, graphic, c.image);
        EXPECT_FLOAT_EQ(s.x, c.x) << c.mode;
        EXPECT_FLOAT_EQ(s.y, c.y) << c.mode;
    }
}

} // namespace
} // namespace tables_test
