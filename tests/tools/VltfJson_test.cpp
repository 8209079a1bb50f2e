/*
 * Pins the conversion between bracketed project text and JSON in both directions, down to exact
 * bytes and error messages. Four small helpers run a conversion in memory, assert that it succeeds
 * or fails, and return the output or the message, so that most tests are tables of input and
 * expected result. Other tests look at the object tree between the two forms, at nesting and NUL
 * limits, and at conversions that start from files. The round-trip tests feed one direction's
 * output into the other, using trees from a seeded generator, a handwritten document and the
 * fixture folder.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfJson.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

using nlohmann::json;
using test::strictlyEqual;

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns a string. After a failure the test goes on with whatever is in out. The
// name "t.vltf" is only a label for messages; the bytes come from the argument.
std::string toJson(const std::string& vltf) {
    std::string out, error;
    EXPECT_TRUE(VltfJson::vltfToJson(vltf, "t.vltf", out, error)) << error;
    return out;
}

std::string fromJson(const std::string& text) {
    std::string out, error;
    EXPECT_TRUE(VltfJson::jsonToVltf(text, "t.json", out, error)) << error;
    return out;
}

// Turns the check round: success is the failure here, and the unwanted output is printed. The
// returned message starts with the label "t.json", which the expected texts in the tables repeat.
std::string fromJsonError(const std::string& text) {
    std::string out, error;
    EXPECT_FALSE(VltfJson::jsonToVltf(text, "t.json", out, error)) << "converted to " << out;
    return error;
}

std::string toJsonError(const std::string& vltf) {
    std::string out, error;
    EXPECT_FALSE(VltfJson::vltfToJson(vltf, "t.vltf", out, error)) << "converted to " << out;
    return error;
}

// ---------------------------------------------------------------------------------------------
// Project file -> JSON, on the format's own examples.

struct ReadCase {
    const char* what;
    std::string vltf;
    // Null means that the loop checks the row by hand. That branch compares key "1" with longText,
    // so a second row with null here would need a branch of its own.
    const char* json;
};

TEST(VltfJsonToJson, FormatExamplesGiveTheirValues) {
    const std::string longText(1500, 'x');
    // Codes and integers are hexadecimal in the project text and decimal in JSON: [a[I10]] becomes
    // key "10" with value 16. In strings &0, &1 and &2 stand for &, [ and ], while an unknown pair
    // such as &9 vanishes whole, so a&0b&9c reads as a&bc. In the truncated row the final [I2 has
    // no closing bracket, yet its 2 is kept.
    const std::vector<ReadCase> cases = {
        {"version record", "[V2.5][O[D]]", R"({"version": 2.5, "root": {}})"},
        {"no version record", "[O[D]]", R"({"version": 1.0, "root": {}})"},
        {"junk around records", "junk[O[D[a[I10]]]]trailer",
         R"({"version": 1.0, "root": {"10": 16}})"},
        {"blank before hex digits", "[O[D[1[I ffffffff]]]]",
         R"({"version": 1.0, "root": {"1": -1}})"},
        {"two empty strings", "[O[A[S][S]]]", R"({"version": 1.0, "root": ["", ""]})"},
        {"escapes, unknown escape dropped", "[O[D[5[Sa&0b&9c]]]]",
         R"({"version": 1.0, "root": {"5": "a&bc"}})"},
        {"escaped brackets", "[O[D[1[I5]][2[S&1a&2]]]]",
         R"({"version": 1.0, "root": {"1": 5, "2": "[a]"}})"},
        {"boolean text with a blank", "[O[A[B t]]]", R"({"version": 1.0, "root": [false]})"},
        {"writer example", "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]",
         R"({"version": 1.0, "root": {"2": "x[y]", "16": true}})"},
        {"six-digit real", "[O[D[1[R0.123457]]]]", R"({"version": 1.0, "root": {"1": 0.123457}})"},
        {"unsigned bits read as signed", "[O[D[1[Iffffffff]]]]",
         R"({"version": 1.0, "root": {"1": -1}})"},
        {"bracketed code alone is absent", "[V1][O[D[1][2[I2]]]]",
         R"({"version": 1.0, "root": {"2": 2}})"},
        {"scalar root", "[V1][O[Shello]]", R"({"version": 1.0, "root": "hello"})"},
        {"truncated file keeps what was complete", "[O[D[1[I5]][2[A[I1][I2",
         R"({"version": 1.0, "root": {"1": 5, "2": [1, 2]}})"},
        {"real with exponent", "[O[A[R2.5e+06][R1][R-0.5]]]",
         R"({"version": 1.0, "root": [2500000.0, 1.0, -0.5]})"},
        {"long string over three chunks", "[O[D[1[S" + longText + "]]]]", nullptr}, // checked below
    };
    for (const ReadCase& c : cases) {
        // Adds the row's label to a failure message, since all rows fail on the same source line.
        SCOPED_TRACE(c.what);
        const json got = json::parse(toJson(c.vltf));
        if (c.json) {
            EXPECT_TRUE(strictlyEqual(got, json::parse(c.json))) << got.dump();
        } else {
            EXPECT_EQ(got["root"]["1"], longText);
        }
    }
}

TEST(VltfJsonToJson, RealsPrintWithAFractionOrExponentSoTheyStayReals) {
    const std::string text = toJson("[O[A[R1][R2.5e+06][R-3][R1e-07][R100]]]");
    // Each real must read back as a real, not as an integer.
    const json got = json::parse(text);
    // ASSERT stops the test here on a wrong count; the loop below would pass without checking
    // anything if the array were empty.
    ASSERT_EQ(got["root"].size(), 5u);
    // The type is asked for directly because nlohmann::json compares 1 and 1.0 as equal, so a
    // comparison by value would not notice a real that had turned into an integer.
    for (const json& value : got["root"])
        EXPECT_TRUE(value.is_number_float()) << value.dump() << " in " << text;
    EXPECT_TRUE(got["version"].is_number_float());
    EXPECT_NE(text.find("1.0"), std::string::npos) << text;
}

TEST(VltfJsonToJson, KeysFollowTheWriterOrderSignedAscending) {
    // 0xffffffff and 0x80000000 sort first as negative signed values.
    const std::string text = toJson("[O[D[2[I1]][10[I2]][ffffffff[I3]][80000000[I4]]]]");
    // Plain nlohmann::json sorts its members by key text and would hide the order in which they
    // were written. ordered_json keeps the order of the text. Read as signed, the four codes are
    // -2147483648, -1, 2 and 16, which is the order expected below.
    const nlohmann::ordered_json got = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : got["root"].items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"2147483648", "4294967295", "2", "16"}));
}

TEST(VltfJsonToJson, VersionPrintsAsTheShortestFloatText) {
    // The version is a float: 1.1 must not come out as 1.100000023841858.
    const json got = json::parse(toJson("[V1.1][O[D]]"));
    // dump() prints the shortest digits that give the same double. It shows 1.1 only if the
    // converter wrote the decimal text of the float; digits taken from the float widened to double
    // would show the long tail.
    EXPECT_EQ(got["version"].dump(), "1.1");
}

TEST(VltfJsonToJson, ValuesWithoutJsonFormAreErrorsNamingThePath) {
    // The path in the message uses decimal keys and array positions counted from 0. Here the first
    // 1 is the dictionary key and the second is the position of the bad string, after [I1] at
    // position 0.
    EXPECT_EQ(toJsonError("[O[D[1[A[I1][S\xff\xfe]]]]]"),
              "t.vltf: at /root/1/1: string is not valid UTF-8, which JSON cannot hold");
    // Hexadecimal 196 is 1*256 + 9*16 + 6 = 406, so the path shows the key as the JSON would spell
    // it. The digits 1e999 exceed the range of a double and are read as infinity.
    EXPECT_EQ(toJsonError("[O[D[196[A[D[5[R1e999]]]]]]]"),
              "t.vltf: at /root/406/0/5: real inf has no JSON form");
    EXPECT_EQ(toJsonError("[O[A[Rnan]]]"), "t.vltf: at /root/0: real nan has no JSON form");
}

TEST(VltfJsonToJson, BytesWithoutRootObjectAreAnError) {
    // Three ways to have no root: no bytes at all, JSON passed in the wrong direction, and a
    // version record with no [O record after it. Junk is skipped rather than rejected, so all
    // three end in the same message.
    EXPECT_EQ(toJsonError(""), "t.vltf: no root object (not a project file?)");
    EXPECT_EQ(toJsonError("{\"version\": 1.0}"), "t.vltf: no root object (not a project file?)");
    EXPECT_EQ(toJsonError("[V2]"), "t.vltf: no root object (not a project file?)");
}

TEST(VltfJsonToJson, ValidUtf8TextIsKeptAsIs) {
    // One character each of two, three and four bytes, so that every multi-byte length of UTF-8 is
    // covered.
    const std::string text = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80";
    const json got = json::parse(toJson("[O[S" + text + "]]"));
    EXPECT_EQ(got["root"], text);
    // Overlong forms and surrogates are not UTF-8.
    EXPECT_NE(toJsonError("[O[S\xc0\xaf]]"), "");
    // The bytes ed a0 80 would decode to U+D800, the first surrogate.
    EXPECT_NE(toJsonError("[O[S\xed\xa0\x80]]"), "");
    // The lead byte e2 announces three bytes, but the string ends after two.
    EXPECT_NE(toJsonError("[O[S\xe2\x82]]"), "");
}

// ---------------------------------------------------------------------------------------------
// JSON -> project file.

struct WriteCase {
    const char* what;
    const char* json;
    std::string vltf;
};

// Compares whole output strings, so the order of keys, the number format and the escaping are all
// fixed at once.
TEST(VltfJsonFromJson, GivesTheWriterBytes) {
    // Keys are sorted as signed 32-bit values: 4294967295 counts as -1 and is written before 0. A
    // key with leading zeros is still decimal, so "010" is ten and becomes a, not octal eight. An
    // integer -0 loses its sign, while the real -0.0 keeps it as R-0. Only &, [ and ] are escaped;
    // quotes, tabs and line ends go out raw. The version is held as a float, so 5000000000 is
    // accepted there although an integer value of that size is an error.
    const std::vector<WriteCase> cases = {
        {"writer example", R"({"version": 1.0, "root": {"2": "x[y]", "16": true}})",
         "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]"},
        {"real cut to six digits", R"({"version": 1.0, "root": {"1": 0.123456789}})",
         "[V1][O[D[1[R0.123457]]]]"},
        {"top of the unsigned range", R"({"version": 1.0, "root": {"1": 4294967295}})",
         "[V1][O[D[1[Iffffffff]]]]"},
        {"bottom of the signed range", R"({"version": 1.0, "root": {"1": -2147483648}})",
         "[V1][O[D[1[I80000000]]]]"},
        {"null is an absent entry", R"({"version": 1.0, "root": {"1": null, "2": 1}})",
         "[V1][O[D[2[I1]]]]"},
        {"version", R"({"version": 2.5, "root": {}})", "[V2.5][O[D]]"},
        {"integer version", R"({"version": 3, "root": {}})", "[V3][O[D]]"},
        {"integer version beyond 32 bits", R"({"version": 5000000000, "root": {}})",
         "[V5e+09][O[D]]"},
        {"missing version is 1.0", R"({"root": {}})", "[V1][O[D]]"},
        {"members in any order", R"({"root": [], "version": 1.5})", "[V1.5][O[A]]"},
        {"empty strings", R"({"version": 1.0, "root": ["", ""]})", "[V1][O[A[S][S]]]"},
        {"escapes", R"({"version": 1.0, "root": {"5": "a&b]["}})", "[V1][O[D[5[Sa&0b&2&1]]]]"},
        {"keys sorted signed", R"({"root": {"16": 1, "4294967295": 2, "2": 3, "0": 4}})",
         "[V1][O[D[ffffffff[I2]][0[I4]][2[I3]][10[I1]]]]"},
        {"integral real stays real", R"({"root": [1.0, 2.5e6, -0.0, 1E2]})",
         "[V1][O[A[R1][R2.5e+06][R-0][R100]]]"},
        {"negative zero integer", R"({"root": [-0, 0]})", "[V1][O[A[I0][I0]]]"},
        {"booleans", R"({"root": [true, false]})", "[V1][O[A[Bt][Bf]]]"},
        {"scalar root", R"({"root": "just text"})", "[V1][O[Sjust text]]"},
        {"nested", R"({"root": {"406": [{"1": 1011}, {"1": 1003, "205": "1,2"}]}})",
         "[V1][O[D[196[A[D[1[I3f3]]][D[1[I3eb]][cd[S1,2]]]]]]]"},
        {"unicode escapes", R"({"root": "\u00e9\ud83d\ude00\n\t\""})",
         "[V1][O[S\xc3\xa9\xf0\x9f\x98\x80\n\t\"]]"},
        {"leading zeros in a key", R"({"root": {"010": 1}})", "[V1][O[D[a[I1]]]]"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fromJson(c.json), c.vltf);
    }
}

struct ErrorCase {
    const char* what;
    std::string json;
    const char* error;
};

// Lines and columns count from 1. Whole messages are compared, and the "syntax error" wording
// comes from the nlohmann parser, so a change of that library's texts shows up here as failures.
TEST(VltfJsonFromJson, InputErrorsNameFileLineAndColumn) {
    // Two column rules meet in this table. The converter's own checks point at the start of the
    // key or value: for version 1e39 that is column 13, where the number begins. The parser's
    // errors point at the last character it read: 1e999 covers columns 11 to 15 and is reported at
    // 15. The value 1e39 gets past the parser because it fits a double, and fails only as a float,
    // whose limit is about 3.4e38. Keys are compared by number, so "1" and "01" are duplicates.
    const std::vector<ErrorCase> cases = {
        {"missing colon", "{\n  \"root\": {\n    \"1\" 5\n  }\n}",
         "t.json:3:9: syntax error while parsing object separator - unexpected number literal; "
         "expected ':'"},
        {"unterminated object", "{\"root\": {\"1\": 5}",
         "t.json:1:18: syntax error while parsing object - unexpected end of input; "
         "expected '}'"},
        {"key not a number", "{\"root\": {\n  \"abc\": 1}}",
         "t.json:2:3: key \"abc\" is not a property code (decimal, 0 to 4294967295)"},
        {"negative key", "{\"root\": {\"-1\": 1}}",
         "t.json:1:11: key \"-1\" is not a property code (decimal, 0 to 4294967295)"},
        {"key beyond 32 bits", "{\"root\": {\"4294967296\": 1}}",
         "t.json:1:11: key \"4294967296\" is not a property code (decimal, 0 to 4294967295)"},
        {"empty key", "{\"root\": {\"\": 1}}",
         "t.json:1:11: key \"\" is not a property code (decimal, 0 to 4294967295)"},
        {"key with blank", "{\"root\": {\"1 \": 1}}",
         "t.json:1:11: key \"1 \" is not a property code (decimal, 0 to 4294967295)"},
        {"escaped backslash ending the key", "{\"root\": [\"a\\\"\", {\"x\\\\\": 1}]}",
         "t.json:1:19: key \"x\\\" is not a property code (decimal, 0 to 4294967295)"},
        {"escaped quote inside the key", "{\"root\": {\"x\\\"y\": 1}}",
         "t.json:1:11: key \"x\"y\" is not a property code (decimal, 0 to 4294967295)"},
        {"duplicate key", "{\"root\": {\"1\": 1, \"1\": 2}}", "t.json:1:19: duplicate key \"1\""},
        {"duplicate key spelt twice", "{\"root\": {\"1\": 1, \"01\": 2}}",
         "t.json:1:19: duplicate key \"01\""},
        {"integer above the unsigned range", "{\"root\": {\"1\": 4294967296}}",
         "t.json:1:16: integer is out of the 32-bit range (-2147483648 to 4294967295)"},
        {"integer below the signed range", "{\"root\": [7, -2147483649]}",
         "t.json:1:14: integer is out of the 32-bit range (-2147483648 to 4294967295)"},
        {"integer beyond 64 bits", "{\"root\": [\n  123456789012345678901234567890\n]}",
         "t.json:2:3: integer is out of the 32-bit range (-2147483648 to 4294967295)"},
        {"integer at the very end", "{\"root\": 99999999999",
         "t.json:1:10: integer is out of the 32-bit range (-2147483648 to 4294967295)"},
        {"real overflow", "{\"root\": [1e999]}", "t.json:1:15: number overflow parsing '1e999'"},
        {"null in an array", "{\"root\": [1, null]}",
         "t.json:1:14: null inside an array has no project file form"},
        {"NUL in a string", "{\"root\": {\"1\": \"a\\u0000b\"}}",
         "t.json:1:16: string holds a NUL character where the reader would cut the text"},
        {"unknown member", "{\"version\": 1.0, \"roots\": {}}",
         "t.json:1:18: unknown member \"roots\" (expected \"version\" and \"root\")"},
        {"duplicate member", "{\"root\": 1, \"root\": 2}",
         "t.json:1:13: duplicate member \"root\""},
        {"missing root", "{\"version\": 1.0}", "t.json:1:16: missing \"root\""},
        {"null root", "{\"root\": null}", "t.json:1:10: \"root\" must not be null"},
        {"version not a number", "{\"version\": \"1.0\", \"root\": {}}",
         "t.json:1:13: \"version\" must be a number"},
        {"version object", "{\"version\": {}, \"root\": {}}",
         "t.json:1:13: \"version\" must be a number"},
        {"version too big for a float", "{\"version\": 1e39, \"root\": {}}",
         "t.json:1:13: version is out of range"},
        {"integer version too big for a float",
         "{\"version\": 1234567890123456789012345678901234567890, \"root\": {}}",
         "t.json:1:13: version is out of range"},
        {"top level array", "[1]",
         "t.json:1:1: expected an object {\"version\": ..., \"root\": ...}"},
        {"top level number", "  42",
         "t.json:1:3: expected an object {\"version\": ..., \"root\": ...}"},
        {"empty text", "",
         "t.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
        {"trailing text", "{\"root\": 1} x",
         "t.json:1:13: syntax error while parsing value - invalid literal; last read: '1} x'; "
         "expected end of input"},
        {"invalid UTF-8", "{\"root\": \"\xff\"}",
         "t.json:1:11: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"<FF>'"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fromJsonError(c.json), c.error);
    }
}

// Nested arrays: the root array at depth 1 holding arrays down to the given depth.
std::string nestedArrays(unsigned depth) {
    return "{\"version\": 1.0, \"root\": " + std::string(depth, '[') + std::string(depth, ']') +
           "}";
}

TEST(VltfJsonFromJson, NestingBeyondWhatTheReaderTakesIsRejected) {
    // The deepest nesting the reader builds converts and reads back whole.
    const std::string deepest = nestedArrays(kVLFMaxNesting);
    // fromJson already fails the test if this depth is refused; the comparison after it shows that
    // no inner array was dropped on the way back.
    const std::string vltf = fromJson(deepest);
    EXPECT_TRUE(strictlyEqual(json::parse(toJson(vltf)), json::parse(deepest)));
    // One level more would lose the innermost array: an error, not a silent change.
    const std::string error = fromJsonError(nestedArrays(kVLFMaxNesting + 1));
    // The first bracket stands in column 26 at depth 1, so the bracket at depth d stands in column
    // 25 + d. The first one too deep has d = kVLFMaxNesting + 1, which gives 26 + kVLFMaxNesting.
    EXPECT_EQ(error, "t.json:1:" + std::to_string(26 + kVLFMaxNesting) + ": nesting deeper than " +
                         std::to_string(kVLFMaxNesting) + " levels cannot be read back");
    // A scalar below the deepest level is lost the same way.
    const std::string scalar = "{\"root\": " + std::string(kVLFMaxNesting, '[') + "1" +
                               std::string(kVLFMaxNesting, ']') + "}";
    EXPECT_NE(fromJsonError(scalar).find("nesting deeper than"), std::string::npos);
}

TEST(VltfJsonFromJson, NulIsRejectedExactlyWhereTheReaderWouldCutTheText) {
    // The reader takes every chunk of a text whole but the last one, which ends at a NUL.
    const std::size_t chunk = kVLFChunkSize;
    auto document = [](const std::string& escapedText) {
        return "{\"version\": 1.0, \"root\": [\"" + escapedText + "\"]}";
    };
    const std::string nul = "\\u0000";
    // Before the last chunk: kept, and the round trip gives the text back.
    for (const std::string& text :
         {nul + std::string(chunk, 'x'), std::string(chunk - 1, 'x') + nul,
          std::string(3, 'x') + nul + std::string(chunk + 100, 'y')}) {
        // The three texts put the NUL at the first byte of a full chunk, at its very last byte,
        // and in the middle. In the second text chunk - 1 letters plus the NUL fill one chunk
        // exactly, and the NUL is still kept.
        const std::string vltf = fromJson(document(text));
        EXPECT_TRUE(strictlyEqual(json::parse(toJson(vltf)), json::parse(document(text))));
    }
    // In the last chunk: it would be lost.
    for (const std::string& text :
         {nul, std::string(chunk, 'x') + nul, std::string(chunk + 10, 'x') + nul + "z"}) {
        // A text shorter than a chunk is its own last chunk, so a lone NUL is refused. After
        // exactly chunk letters the NUL is the first byte of the next chunk, which is the last
        // one; in the third text a letter after the NUL does not help.
        EXPECT_NE(fromJsonError(document(text)).find("NUL character where the reader would cut"),
                  std::string::npos);
    }
    // A NUL the reader kept in a file converts both ways.
    const std::string file =
        "[O[A[S" + std::string(5, 'a') + '\0' + std::string(chunk, 'b') + "]]]";
    const std::string json = toJson(file);
    // The prefix [O[A[S is 6 bytes long, and the text after it has 5 + 1 + chunk bytes, hence
    // substr(6, chunk + 6). The output differs from the input only by the [V1] record, which the
    // writer puts in even if the input had none.
    EXPECT_EQ(fromJson(json), "[V1][O[A[S" + file.substr(6, chunk + 6) + "]]]");
}

TEST(VltfJsonFromJson, TreeHoldsTheKindsTheReaderGives) {
    engine::Ref<VLSObject> root;
    float version = 0;
    std::string error;
    ASSERT_TRUE(VltfJson::jsonToTree(
        R"({"version": 2, "root": {"1": 3000000000, "2": 0.5, "3": true, "4": "s", "5": []}})",
        "t.json", root, version, error))
        << error;
    // The JSON gives the version as the integer 2, and it still arrives as a float.
    EXPECT_EQ(version, 2.0f);
    // The pointers taken from the tree below are borrowed: none is released here, and they are
    // used only while root holds the tree.
    auto* dictionary = dynamic_cast<VLSCodeDictionary*>(root.get());
    ASSERT_NE(dictionary, nullptr);
    auto* integer = dynamic_cast<VLSNumber*>(dictionary->getObjectForKey(1));
    ASSERT_NE(integer, nullptr);
    // 3000000000 is above the signed maximum of 2147483647 but has the kind kLong like other
    // integers; the unsigned getter returns the original value.
    EXPECT_EQ(integer->getKind(), VLSNumber::kLong);
    EXPECT_EQ(integer->getUnsignedInteger(), 3000000000u);
    auto* real = dynamic_cast<VLSNumber*>(dictionary->getObjectForKey(2));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->getKind(), VLSNumber::kDouble);
    EXPECT_EQ(real->getDouble(), 0.5);
    auto* flag = dynamic_cast<VLSNumber*>(dictionary->getObjectForKey(3));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getKind(), VLSNumber::kBoolean);
    EXPECT_TRUE(flag->getBoolean());
    auto* text = dynamic_cast<VLSString*>(dictionary->getObjectForKey(4));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "s");
    auto* array = dynamic_cast<VLSArray*>(dictionary->getObjectForKey(5));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 0u);
    // The caller's reference is the only one: nothing else keeps the tree.
    EXPECT_EQ(root->getReferenceCount(), 1);
}

TEST(VltfJsonFromJson, FailedConversionGivesNoTree) {
    // A tree held from before is let go: the holder is null after a failure.
    engine::Ref<VLSObject> root = engine::adoptRef<VLSObject>(new VLSArray());
    float version = 0;
    std::string error;
    // The null that causes the error comes late, after two numbers and a dictionary in the same
    // array, so the conversion fails with a partly built tree in hand.
    EXPECT_FALSE(VltfJson::jsonToTree(R"({"root": {"1": [1, 2, {"2": "x"}, null]}})", "t.json",
                                      root, version, error));
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_FALSE(error.empty());
}

// ---------------------------------------------------------------------------------------------
// Round trips.

// A deterministic random tree with every kind of value the format holds, including values the
// writer shortens (long reals) and codes of 0x80000000 and above.
class TreeMaker {
public:
    // All choices are drawn from one generator, so a seed reproduces its tree within a build.
    // Adding, removing or reordering a draw changes everything drawn after it, for each seed.
    explicit TreeMaker(std::uint32_t seed) : m_random(seed) {}

    // Returns a new object whose reference belongs to the caller, who must release it. The test
    // starts at depth 0, so the root itself may be a plain value.
    VLSObject* make(int depth) {
        // From depth 4 on the choice runs from 2 to 6, which leaves out both containers and ends
        // the recursion. Above that it runs from 0 to 6; 5 and 6 both fall to the default, so
        // strings come up twice as often as any other kind.
        const unsigned choice = depth >= 4 ? 2 + next(5) : next(7);
        switch (choice) {
        case 0: {
            auto* dictionary = new VLSCodeDictionary();
            for (unsigned i = 0, n = next(6); i < n; ++i) {
                VLSObject* value = make(depth + 1);
                dictionary->setObjectForKey(value, key());
                // Gives up the reference that make() returned, so that the container alone keeps
                // the value. Without this each child would leak.
                value->release();
            }
            return dictionary;
        }
        case 1: {
            auto* array = new VLSArray();
            for (unsigned i = 0, n = next(5); i < n; ++i) {
                VLSObject* value = make(depth + 1);
                array->addObject(value);
                value->release();
            }
            return array;
        }
        case 2:
            return number(VLSNumber::kLong, [&](VLSNumberData& d) {
                d.intValue = static_cast<std::int32_t>(m_random());
            });
        case 3:
            return number(VLSNumber::kDouble, [&](VLSNumberData& d) {
                // Subtracting 2^31 centres the draw on zero, and the divisor is a power of two
                // from 1 to 2^30. Results range from whole numbers near two thousand million in
                // size down to fractions with far more than six digits. The bound of 31 keeps the
                // shift below the width of unsigned.
                d.doubleValue = (static_cast<double>(m_random()) - 2147483648.0) /
                                static_cast<double>(1u << next(31));
            });
        case 4:
            return number(VLSNumber::kBoolean, [&](VLSNumberData& d) { d.boolValue = next(2); });
        default:
            return new VLSString(text());
        }
    }

private:
    template <typename Fill>
    VLSNumber* number(int kind, Fill fill) {
        // Zeroes the data first, then lets fill set the member that belongs to the kind. The two
        // must agree: kLong goes with intValue, kDouble with doubleValue, kBoolean with boolValue.
        VLSNumberData data{};
        fill(data);
        return new VLSNumber(kind, data);
    }

    // Gives 0 to bound - 1; bound must not be 0. The slight bias of the remainder does not matter
    // for test data.
    unsigned next(unsigned bound) { return static_cast<unsigned>(m_random() % bound); }

    std::uint32_t key() {
        // Mixes small codes from 0 to 699, codes just above the sign border (0x80000000 to
        // 0x80000004), and codes from the whole 32-bit range, so that the signed key order is
        // exercised.
        switch (next(3)) {
        case 0:
            return next(700);
        case 1:
            return 0x80000000u + next(5);
        default:
            return static_cast<std::uint32_t>(m_random());
        }
    }

    std::string text() {
        // Each piece is complete UTF-8 without a NUL, so that any sequence of them has a JSON
        // form. The piece &0 looks like an escape already and must be written as &00 to come back
        // unchanged.
        static const char* const kPieces[] = {"a",   "[",  "]", "&",        "&0",           "\"",
                                              "\\",  "\n", " ", "\xc3\xa9", "\xe2\x82\xac", "1,2",
                                              "page"};
        std::string result;
        // About one text in three may have up to 699 pieces, the others at most 11. The limit n is
        // drawn once, before the loop, while the loop body draws from the same generator.
        for (unsigned i = 0, n = next(3) == 0 ? next(700) : next(12); i < n; ++i)
            result += kPieces[next(sizeof kPieces / sizeof *kPieces)];
        return result;
    }

    std::mt19937 m_random;
};

TEST(VltfJsonRoundTrip, WriterBytesSurviveToJsonAndBack) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TreeMaker maker(seed);
        VLSObject* root = maker.make(0);
        const float version = seed % 3 == 0 ? 2.5f : 1.0f;
        std::string written;
        // The comparison starts from written bytes, not from the tree: the writer has already cut
        // long reals to six digits here, so a second pass must give the same bytes, whereas the
        // tree's own values would not survive.
        ASSERT_TRUE(VltfJson::writeVltf(root, version, written));
        root->release();
        const std::string json = toJson(written);
        EXPECT_EQ(fromJson(json), written) << json;
    }
}

TEST(VltfJsonRoundTrip, ExactValuesSurviveFromJsonAndBack) {
    // Holds only values that the format keeps exactly: integers within the signed range, reals of
    // at most six digits, and no null. The real 5e-324 is the smallest positive double, so even a
    // six-digit spelling of it reads back as the same value.
    const std::string text = R"({
  "version": 2.5,
  "root": {
    "2147483648": [-2147483648, 2147483647, 0, -1],
    "1": 1011,
    "100": "p1 [with] & \"quotes\" \u00e9",
    "205": 0.123457,
    "206": [1.0, -0.0, 2.5e+06, 1e-07, 123456.0, 3.14159e+20, 5e-324],
    "212": true,
    "213": false,
    "406": [{"1": 1003, "2": {}}, [], [[]], ""]
  }
})";
    const json got = json::parse(toJson(fromJson(text)));
    EXPECT_TRUE(strictlyEqual(got, json::parse(text))) << got.dump();
}

TEST(VltfJsonRoundTrip, UnsignedIntegersComeBackAsSigned) {
    // The project text holds only the 32 bits: 4294967295 is written as ffffffff and 2147483648 as
    // 80000000, and both are read back as signed. JSON with integers above 2147483647 therefore
    // does not come back as it was.
    const json got = json::parse(toJson(fromJson(R"({"root": [4294967295, 2147483648]})")));
    EXPECT_TRUE(strictlyEqual(got["root"], json::parse("[-1, -2147483648]"))) << got.dump();
}

TEST(VltfJsonRoundTrip, FixtureProjectSurvivesBothWays) {
    const std::filesystem::path folder = std::filesystem::path(VORLEN_FIXTURES_DIR) / "tiny";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::string vltf, error;
        // ASSERT leaves the whole test at the first fixture that does not convert, so later files
        // are not tried.
        ASSERT_TRUE(VltfJson::jsonFileToVltf(entry.path().string(), vltf, error)) << error;
        const std::string again = toJson(vltf);
        EXPECT_TRUE(
            strictlyEqual(json::parse(again), json::parse(test::readBytes(entry.path().string()))));
        // Checks the second direction too: the JSON made from the project bytes must give those
        // same bytes again.
        EXPECT_EQ(fromJson(again), vltf);
    }
    // Guards against a loop that found nothing to check. Adding a .json file to the folder or
    // removing one means changing this number.
    EXPECT_EQ(files, 3);
}

// ---------------------------------------------------------------------------------------------
// Files.

TEST(VltfJsonFiles, MissingAndUnreadableFilesAreNamed) {
    test::ScratchFolder scratch;
    std::string out, error;
    const std::string missing = scratch.file("missing.vltf");
    EXPECT_FALSE(VltfJson::vltfFileToJson(missing, out, error));
    // The end of the message is the system's own error text, so it depends on the platform's
    // wording.
    EXPECT_EQ(error, missing + ": cannot open: No such file or directory");
    EXPECT_FALSE(VltfJson::jsonFileToVltf(scratch.file("missing.json"), out, error));
    EXPECT_EQ(error, scratch.file("missing.json") + ": cannot open: No such file or directory");
    // A directory needs its own message, because on Linux opening one for reading can succeed and
    // only the read fails.
    EXPECT_FALSE(VltfJson::vltfFileToJson(scratch.path().string(), out, error));
    EXPECT_EQ(error, scratch.path().string() + ": is a directory");
}

TEST(VltfJsonFiles, FileConversionsMatchTheTextConversions) {
    test::ScratchFolder scratch;
    const std::string vltfPath = scratch.file("p.vltf");
    const std::string jsonPath = scratch.file("p.json");
    test::writeFile(vltfPath, "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]");
    std::string json, error;
    ASSERT_TRUE(VltfJson::vltfFileToJson(vltfPath, json, error)) << error;
    // toJson passes the same bytes under another name, so equality also shows that the file's path
    // does not get into the output.
    EXPECT_EQ(json, toJson("[V1][O[D[2[Sx&1y&2]][10[Bt]]]]"));
    // Spread over three lines so that the line number is tested along with the column: on the
    // third line "y" covers columns 7 to 9.
    test::writeFile(jsonPath, "{\n\"root\": [1,\n  \"x\" \"y\"]}");
    std::string vltf;
    EXPECT_FALSE(VltfJson::jsonFileToVltf(jsonPath, vltf, error));
    // Syntax errors point at the end of the token at fault: the second string.
    EXPECT_EQ(error, jsonPath + ":3:9: syntax error while parsing array - unexpected string "
                                "literal; expected ']'");
}

} // namespace
} // namespace vorlen::tools
