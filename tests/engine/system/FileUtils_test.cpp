#include "engine/base/Limits.h"
#include "engine/system/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using vorlen::engine::FileUtils;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlen-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        for (const char* sub : {"first", "second", "package", "folder.png"})
            std::filesystem::create_directories(m_dir + "/" + sub);
    }
    void TearDown() override {
        FileUtils& files = FileUtils::shared();
        files.setSearchPaths({});
        files.setPackagePath("");
        files.setWritablePath("");
        std::filesystem::remove_all(m_dir);
    }
    std::string write(const std::string& relative, const std::string& content) {
        const std::string path = m_dir + "/" + relative;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::string m_dir;
};

TEST_F(Files, RelativeNamesResolveThroughSearchPathsThenThePackage) {
    write("second/both.txt", "second");
    write("first/both.txt", "first");
    write("package/both.txt", "package");
    write("package/packed.txt", "packed");
    write("second/only.txt", "only");
    FileUtils& files = FileUtils::shared();
    // With and without a trailing slash.
    files.setSearchPaths({m_dir + "/first/", m_dir + "/second"});
    files.setPackagePath(m_dir + "/package");

    struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"both.txt", m_dir + "/first/both.txt"},
        {"only.txt", m_dir + "/second/only.txt"},
        {"packed.txt", m_dir + "/package/packed.txt"},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.path);
        EXPECT_EQ(files.isFileExist(c.name), !c.path.empty());
    }
    const auto data = files.getFileData("packed.txt");
    EXPECT_EQ(std::string(data.bytes.begin(), data.bytes.end()), "packed");
}

TEST_F(Files, AbsolutePathsAreReadAsTheyAre) {
    const std::string path = write("first/abs.bin", std::string("a\0b\r\n", 5));
    FileUtils& files = FileUtils::shared();
    files.setSearchPaths({m_dir + "/second"});
    EXPECT_EQ(files.fullPathForFilename(path), path);
    // "r" and "rb" give the same bytes, NUL and CR LF included.
    for (const char* mode : {"rb", "r"}) {
        const auto data = files.getFileData(path, mode);
        ASSERT_EQ(data.size(), 5u) << mode;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), data.size()),
                  std::string("a\0b\r\n", 5));
    }
    EXPECT_FALSE(files.isFileExist(m_dir + "/first/none.bin"));
}

TEST_F(Files, WhatCannotBeReadGivesNoBlockAndSizeZero) {
    write("first/empty.txt", "");
    FileUtils& files = FileUtils::shared();
    files.setSearchPaths({m_dir});
    const char* names[] = {"first/empty.txt", "missing.txt", "folder.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto data = files.getFileData(name);
        EXPECT_TRUE(data.empty());
        EXPECT_EQ(data.size(), 0u);
        EXPECT_EQ(data.data(), nullptr);
    }
    // A folder is not a file.
    EXPECT_FALSE(files.isFileExist("folder.png"));
    if (geteuid() != 0) {
        const std::string locked = write("first/locked.txt", "secret");
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        EXPECT_TRUE(files.getFileData(locked).empty());
    }
}

// A file one byte over the largest read (a sparse file: its size costs no disk) reads as absent
// from its size alone, before any memory is taken. A file of exactly the largest size would be
// read (two gigabytes of memory), so that side is left to the small files above.
TEST_F(Files, AFileOneByteOverTheLargestReadGivesNoBytes) {
    const std::string path = write("first/huge.bin", "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(vorlen::engine::kFileReadMax + 1)), 0);
    EXPECT_TRUE(FileUtils::shared().getFileData(path).empty());
    // The same file at a small size is read.
    ASSERT_EQ(truncate(path.c_str(), 3), 0);
    EXPECT_EQ(FileUtils::shared().getFileData(path).size(), 3u);
}

TEST_F(Files, WritablePathAlwaysEndsWithASlash) {
    FileUtils& files = FileUtils::shared();
    struct {
        const char* set;
        const char* expected;
    } cases[] = {{"/data/app", "/data/app/"}, {"/data/app/", "/data/app/"}, {"", ""}};
    for (const auto& c : cases) {
        files.setWritablePath(c.set);
        EXPECT_EQ(files.getWritablePath(), c.expected);
    }
    // Names are appended directly.
    files.setWritablePath("/data/app");
    EXPECT_EQ(files.getWritablePath() + "vorlen_share.db", "/data/app/vorlen_share.db");
}

} // namespace
