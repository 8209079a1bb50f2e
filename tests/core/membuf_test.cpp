/*
 * Checks a stream buffer that reads a caller-owned character block in place: its pointers are
 * compared with the block's own addresses, and a std::istream on top moves the same position that
 * current() and setCurrent() expose.
 */
#include "vorlen/core/membuf.h"

#include <gtest/gtest.h>
#include <istream>
#include <string>

namespace vorlen {
namespace {

TEST(membufTest, StreamsReadTheBlockWithoutCopying) {
    const std::string block = "[V1][O[D]]";
    membuf buffer(block.data(), block.size());
    EXPECT_EQ(buffer.begin(), block.data());
    EXPECT_EQ(buffer.end(), block.data() + block.size());
    std::istream in(&buffer);
    std::string word;
    std::getline(in, word, ']');
    EXPECT_EQ(word, "[V1");
    // getline takes the delimiter out without storing it, so word gets three characters while the
    // position advances by four.
    EXPECT_EQ(buffer.current(), block.data() + 4);
    EXPECT_EQ(in.get(), '[');
    in.unget();
    EXPECT_EQ(in.tellg(), 4);
    in.seekg(0, std::ios::end);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(block.size()));
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

TEST(membufTest, SeeksStayInsideTheBlock) {
    const std::string block = "abcdef";
    membuf buffer(block.data(), block.size());
    std::istream in(&buffer);
    in.seekg(2);
    EXPECT_EQ(in.get(), 'c');
    in.seekg(-1, std::ios::end);
    EXPECT_EQ(in.get(), 'f');
    in.clear();
    in.seekg(10);
    EXPECT_TRUE(in.fail());
    // tellg answers -1 while the fail bit is set. The refused seek to 10 left the position at 6,
    // just behind the 'f'.
    in.clear();
    EXPECT_EQ(in.tellg(), 6);
    buffer.setCurrent(block.data() + 1);
    EXPECT_EQ(in.get(), 'b');
}

TEST(membufTest, EmptyBlock) {
    membuf buffer(nullptr, nullptr);
    EXPECT_TRUE(buffer.atEnd());
    std::istream in(&buffer);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

} // namespace
} // namespace vorlen
