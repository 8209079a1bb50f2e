/*
 * Converts project files to JSON text and back, with a tree of VLSObject values as the form in
 * between. Towards JSON, the tree is walked recursively into an ordered document of "version" and
 * "root", which is then printed. From JSON, the parser's events build the tree directly on a stack
 * of open containers, and VLFWriter turns the result into bytes. The functions that take a path
 * read the file whole and pass the bytes to those that work on memory. Failures return false with
 * a message: a bad value is named by its path in the tree, a bad token by line and column.
 */
#include "tools/vltf/VltfJson.h"

#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNull.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

namespace vorlen::tools {

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Project file tree -> JSON

bool isValidUtf8(const std::string& text) {
    // Decodes each sequence rather than only checking bit patterns, because the range checks below
    // need the code point. An empty text is valid, and so is a NUL byte, which counts as ASCII.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra;
        std::uint32_t code;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the number of continuation bytes and the top bits of the code
            // point.
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The bytes left include the lead byte, so a sequence needs more than extra of them. This
        // check must come before the loop, which reads up to p[extra].
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // For example C0 AF decodes to 0x2F with one continuation byte; that is below kMinimum[1],
        // 0x80, so the overlong form is refused.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// The JSON value of a float kept as a float (the version, float numbers): the shortest decimal
// that reads back as the same float, so 1.1f prints as 1.1 rather than 1.100000023841858.
double shortestFloatAsDouble(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    // Infinities and NaN pass through as text too and read back as non-finite, so callers check
    // the result with isfinite.
    return std::strtod(text, nullptr);
}

// Recursive walk from a tree to a JSON value. One instance serves one conversion: a failure leaves
// the path where it stopped.
class TreeToJson {
public:
    explicit TreeToJson(const std::string& name) : m_name(name) {}

    // Fills out from one object and calls itself for children. Returns false at the first value
    // without a JSON form; error() then holds the message and out may be partly filled, so callers
    // must drop it.
    bool convert(const VLSObject* object, Json& out) {
        if (const auto* dictionary = dynamic_cast<const VLSCodeDictionary*>(object)) {
            out = Json::object();
            for (const auto& [key, value] : dictionary->createSortedKeyValues()) {
                // A key without an object is left out of the JSON, which matches null() on the way
                // back, where a null entry adds nothing.
                if (!value)
                    continue;
                const std::string code = std::to_string(key);
                // The path grows by one step before the child is converted and is cut back to this
                // mark after it. On failure it is not cut back, which does no harm because fail()
                // has already copied it into the message. Item 0 of the array under key 3 reads
                // "/root/3/0".
                const std::size_t mark = m_path.size();
                m_path += '/';
                m_path += code;
                Json child;
                if (!convert(value, child))
                    return false;
                m_path.resize(mark);
                // Keys come sorted and unique: appending keeps the writer's order.
                out[code] = std::move(child);
            }
            return true;
        }
        if (const auto* array = dynamic_cast<const VLSArray*>(object)) {
            out = Json::array();
            std::size_t i = 0;
            for (const VLSObject* element : *array) {
                const std::size_t mark = m_path.size();
                m_path += '/';
                // The position has to be part of the path even though JSON arrays carry no keys,
                // so that an error can point to the element.
                m_path += std::to_string(i++);
                Json child;
                if (!convert(element, child))
                    return false;
                m_path.resize(mark);
                out.push_back(std::move(child));
            }
            return true;
        }
        // The check has to come before the string enters the document: dump() throws on invalid
        // UTF-8 by default, and here the problem becomes an ordinary error with a path.
        if (const auto* string = dynamic_cast<const VLSString*>(object)) {
            if (!isValidUtf8(string->getString()))
                return fail("string is not valid UTF-8, which JSON cannot hold");
            out = string->getString();
            return true;
        }
        if (const auto* number = dynamic_cast<const VLSNumber*>(object))
            return convertNumber(*number, out);
        // A null object is written as JSON null. JsonToTree reads that as an absent entry in a
        // dictionary and refuses it in an array.
        if (dynamic_cast<const VLSNull*>(object)) {
            out = nullptr;
            return true;
        }
        // Null pointers end up here as well, since dynamic_cast gives null for them at each test
        // above; an array element without an object is reported as class "none".
        return fail("value of class \"" + (object ? object->getClassName() : std::string("none")) +
                    "\" has no JSON form");
    }

    const std::string& error() const { return m_error; }

private:
    // Picks the getter that belongs to the stored kind, so signed and unsigned values keep their
    // sign and range in the JSON.
    bool convertNumber(const VLSNumber& number, Json& out) {
        switch (number.getKind()) {
        case VLSNumber::kBoolean:
            out = number.getBoolean();
            return true;
        case VLSNumber::kInteger:
        case VLSNumber::kLong:
            out = number.getInteger();
            return true;
        case VLSNumber::kUnsignedInteger:
        case VLSNumber::kUnsignedLong:
            out = number.getUnsignedInteger();
            return true;
        case VLSNumber::kFloat:
        case VLSNumber::kDouble: {
            const double value = number.getKind() == VLSNumber::kFloat
                                     ? shortestFloatAsDouble(number.getFloat())
                                     : number.getDouble();
            // JSON has no notation for infinity or NaN, and the library would print them as null,
            // silently changing the value.
            if (!std::isfinite(value))
                return fail("real " + number.getString(false) + " has no JSON form");
            out = value;
            return true;
        }
        default:
            return fail("number of unknown kind " + std::to_string(number.getKind()));
        }
    }

    bool fail(const std::string& message) {
        m_error = m_name + ": at " + m_path + ": " + message;
        return false;
    }

    // A reference, not a copy: the name passed to the constructor must outlive the converter.
    const std::string& m_name;
    // Starts at the "root" member, so that paths in messages match the JSON document.
    std::string m_path = "/root";
    std::string m_error;
};

// ---------------------------------------------------------------------------------------------
// JSON -> project file tree

// Iterator over the JSON text that remembers the last character the parser read, so that
// errors found while building the tree can name the line and column of their token.
class TrackingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator() = default;
    TrackingIterator(const char* position, const char** last)
        : m_position(position), m_last(last) {}

    // Only reading a character moves the shared mark; advancing and comparing do not. At the end
    // of the text the mark therefore stays on the last real character, a case tokenStart() handles
    // for numbers.
    reference operator*() const {
        *m_last = m_position;
        return *m_position;
    }
    TrackingIterator& operator++() {
        ++m_position;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++m_position;
        return old;
    }
    bool operator==(const TrackingIterator& other) const { return m_position == other.m_position; }
    bool operator!=(const TrackingIterator& other) const { return m_position != other.m_position; }

private:
    const char* m_position = nullptr;
    // Points to a variable outside the iterator, so all copies the parser makes report to the same
    // place. That variable must outlive them.
    const char** m_last = nullptr;
};

// "NAME:LINE:COLUMN" of a byte offset of the text (line and column from 1, columns in bytes).
std::string location(const std::string& name, std::string_view text, std::size_t offset) {
    // An offset past the text is moved to its end, which gives a usable position when the text
    // stops too early.
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return name + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// The message of a parser exception without its "[json.exception...] " and "parse error at
// line L, column C: " prefixes (the position is given in our own form).
std::string parserMessage(const std::string& what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        const std::size_t close = message.find("] ");
        if (close != std::string::npos)
            message.erase(0, close + 2);
    }
    static const std::string kPrefix = "parse error";
    if (message.compare(0, kPrefix.size(), kPrefix) == 0) {
        const std::size_t colon = message.find(": ");
        if (colon != std::string::npos)
            message.erase(0, colon + 2);
    }
    // The parser quotes the bytes it read; bytes that are not UTF-8 are shown as <XX> so that
    // the message itself stays printable text.
    if (!isValidUtf8(message)) {
        std::string printable;
        // Once one sequence is broken, all bytes from 0x80 up are shown in hex, those of
        // well-formed characters too. Byte C3 becomes <C3>.
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                printable += c;
            } else {
                static const char kHex[] = "0123456789ABCDEF";
                printable += '<';
                printable += kHex[byte >> 4];
                printable += kHex[byte & 0xF];
                printable += '>';
            }
        }
        message = std::move(printable);
    }
    return message;
}

// What a token of the JSON text is, to find where it starts from the last character read.
enum class Token { String, Number, Literal, Open };

// Builds the tree from the parser's events. Containers are attached to their parent as soon as
// they open, so the tree under the root is always owned and an error leaves nothing behind but
// the root, which its holder releases.
class JsonToTree : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference to the name and a view of the text, so both must outlive the builder. The
    // text must be the one being parsed, because offsets are computed from its start.
    JsonToTree(const std::string& name, std::string_view text) : m_name(name), m_text(text) {}

    // Address for TrackingIterator to write to. It points into this object, so the builder must
    // stay in place while parsing runs.
    const char** lastRead() { return &m_last; }

    // The root once the parse succeeded.
    engine::Ref<VLSObject> takeRoot() { return std::move(m_root); }
    float version() const { return m_version; }
    const std::string& error() const { return m_error; }

    // Handled apart from add() because null creates no object. At the top level key() has already
    // set the member, which selects the message.
    bool null() override {
        if (m_frames.empty())
            return notAnObject(Token::Literal, 4);
        Frame& frame = m_frames.back();
        switch (frame.type) {
        case Frame::Top:
            return fail(Token::Literal, 4,
                        frame.member == Member::Version ? "\"version\" must be a number"
                                                        : "\"root\" must not be null");
        case Frame::Dictionary:
            // An absent entry.
            return true;
        case Frame::Array:
            break;
        }
        return fail(Token::Literal, 4, "null inside an array has no project file form");
    }

    bool boolean(bool value) override {
        // Zeroed first, so that the members not set here hold no stray bits.
        VLSNumberData data{};
        data.boolValue = value;
        return add(engine::adoptRef(new VLSNumber(VLSNumber::kBoolean, data)), Token::Literal,
                   value ? 4 : 5);
    }

    // The version takes any number (it is kept as a float); other numbers become values.
    bool number_integer(number_integer_t value) override {
        // The version test comes before the range test, since the 32-bit limit applies to values
        // in the tree and not to the version.
        if (atVersion())
            return setVersion(static_cast<double>(value));
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > static_cast<number_integer_t>(std::numeric_limits<std::uint32_t>::max()))
            return integerOutOfRange();
        return addInteger(static_cast<std::int64_t>(value));
    }

    bool number_unsigned(number_unsigned_t value) override {
        if (atVersion())
            return setVersion(static_cast<double>(value));
        if (value > std::numeric_limits<std::uint32_t>::max())
            return integerOutOfRange();
        return addInteger(static_cast<std::int64_t>(value));
    }

    bool number_float(number_float_t value, const string_t& raw) override {
        if (atVersion())
            return setVersion(value);
        // Integers too long for 64 bits arrive here too: they are still integers.
        if (raw.find_first_of(".eE") == string_t::npos)
            return integerOutOfRange();
        if (!std::isfinite(value))
            return fail(Token::Number, 0, "real " + raw + " is out of range");
        VLSNumberData data{};
        data.doubleValue = value;
        return add(engine::adoptRef(new VLSNumber(VLSNumber::kDouble, data)), Token::Number, 0);
    }

    bool string(string_t& value) override {
        // The reader ends the last chunk of a text at its first NUL (earlier chunks are taken
        // whole), so a NUL there would be lost.
        if (value.find('\0', value.size() / kVLFChunkSize * kVLFChunkSize) != string_t::npos)
            return fail(Token::String, 0,
                        "string holds a NUL character where the reader would cut the text");
        // The text is moved out of the parser's buffer, so value must not be used after this line.
        return add(engine::adoptRef(new VLSString(std::move(value))), Token::String, 0);
    }

    // The parser interface demands this method, although JSON text has no binary values.
    bool binary(binary_t&) override {
        return fail(Token::Literal, 1, "binary values are not JSON");
    }

    // The outermost object is the wrapper around "version" and "root" and gets a frame without a
    // container. Objects inside it become dictionaries.
    bool start_object(std::size_t) override {
        if (m_frames.empty()) {
            m_frames.push_back(Frame{Frame::Top, nullptr});
            return true;
        }
        // The raw pointer stays usable after add() because the parent, or m_root, then holds a
        // reference. If add() fails, the pointer must not be used, hence the return before the
        // frame is pushed.
        auto* dictionary = new VLSCodeDictionary();
        if (!add(engine::adoptRef<VLSObject>(dictionary), Token::Open, 1))
            return false;
        m_frames.push_back(Frame{Frame::Dictionary, dictionary});
        return true;
    }

    bool end_object() override {
        // Copied, because pop_back() destroys the frame that is tested afterwards.
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        // Checked only when the wrapper closes, as its members may come in either order. A missing
        // "version" is accepted and leaves the default of 1.0.
        if (frame.type == Frame::Top && !m_root)
            return fail(Token::Open, 1, "missing \"root\"");
        return true;
    }

    bool start_array(std::size_t) override {
        if (m_frames.empty())
            return notAnObject(Token::Open, 1);
        auto* array = new VLSArray();
        if (!add(engine::adoptRef<VLSObject>(array), Token::Open, 1))
            return false;
        m_frames.push_back(Frame{Frame::Array, array});
        return true;
    }

    bool end_array() override {
        m_frames.pop_back();
        return true;
    }

    // Only records where the next value goes; add() does the storing. Duplicates are refused here
    // because a later value would otherwise take the place of an earlier one.
    bool key(string_t& name) override {
        Frame& frame = m_frames.back();
        if (frame.type == Frame::Top) {
            Member member;
            if (name == "version")
                member = Member::Version;
            else if (name == "root")
                member = Member::Root;
            else
                return fail(Token::String, 0,
                            "unknown member \"" + name + "\" (expected \"version\" and \"root\")");
            if (frame.seen.end() !=
                std::find(frame.seen.begin(), frame.seen.end(), static_cast<std::uint32_t>(member)))
                return fail(Token::String, 0, "duplicate member \"" + name + "\"");
            frame.seen.push_back(static_cast<std::uint32_t>(member));
            frame.member = member;
            return true;
        }
        // The whole name must be consumed as decimal digits: "12a" stops before the end, "-1"
        // fails on its first character and "4294967296" overflows.
        std::uint32_t code = 0;
        const char* begin = name.data();
        const char* end = begin + name.size();
        const auto result = std::from_chars(begin, end, code);
        if (name.empty() || name.front() < '0' || name.front() > '9' || result.ptr != end ||
            result.ec != std::errc())
            return fail(Token::String, 0,
                        "key \"" + name + "\" is not a property code (decimal, 0 to 4294967295)");
        // Codes are compared, not spellings, so "1" and "01" in one object are duplicates.
        if (std::find(frame.seen.begin(), frame.seen.end(), code) != frame.seen.end())
            return fail(Token::String, 0, "duplicate key \"" + name + "\"");
        frame.seen.push_back(code);
        frame.key = code;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& exception) override {
        // The position counts the characters read, the one at fault included.
        m_error = location(m_name, m_text, position > 0 ? position - 1 : 0) + ": " +
                  parserMessage(exception.what());
        // The parser hands this value back as the result of sax_parse, so it must be false for the
        // failure to reach the caller.
        return false;
    }

private:
    enum class Member : std::uint32_t { None, Version, Root };

    // One open container. The stack holds the wrapper at the bottom and the innermost container at
    // the back, where new values are added.
    struct Frame {
        enum Type { Top, Dictionary, Array };
        Frame(Type frameType, VLSObject* frameContainer)
            : type(frameType), container(frameContainer) {}
        Type type;
        VLSObject* container; // not owned: the parent (or the root reference) holds it
        // Code of the entry being read. It belongs to the frame, so opening a nested dictionary
        // does not disturb it.
        std::uint32_t key = 0;
        Member member = Member::None;
        // Keys (or members) already given; dictionaries are small, a list is enough.
        std::vector<std::uint32_t> seen;
    };

    // True only directly under the wrapper; a number inside "root" has a deeper frame at the back.
    bool atVersion() const {
        return !m_frames.empty() && m_frames.back().type == Frame::Top &&
               m_frames.back().member == Member::Version;
    }

    // Callers have checked the range from -2147483648 to 4294967295. The upper half wraps:
    // 4294967295 has the bits FFFFFFFF and is stored as -1, so it converts back to JSON as -1.
    bool addInteger(std::int64_t value) {
        VLSNumberData data{};
        // The file keeps the 32 bits; they read back as a signed long.
        data.intValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return add(engine::adoptRef(new VLSNumber(VLSNumber::kLong, data)), Token::Number, 0);
    }

    bool setVersion(double value) {
        const float version = static_cast<float>(value);
        // A finite double can still be too large for a float, such as 1e39, so the test is made
        // after the narrowing.
        if (!std::isfinite(version))
            return fail(Token::Number, 0, "version is out of range");
        m_version = version;
        return true;
    }

    // Stores the new object in the innermost container (or as the root); the container keeps
    // its own reference.
    bool add(const engine::Ref<VLSObject>& object, Token token, std::size_t length) {
        if (m_frames.empty())
            return notAnObject(token, length);
        // Take {"root": {"5": [true]}}. The dictionary arrives with one frame open and becomes the
        // root, the array with two frames and goes under key 5, the boolean with three and joins
        // the array. The frame count is thus the depth of the new object.
        Frame& frame = m_frames.back();
        // Keeps the depth check from replacing the message when the version has already been
        // refused.
        bool ok = true;
        switch (frame.type) {
        case Frame::Top:
            if (frame.member == Member::Version) {
                ok = fail(token, length, "\"version\" must be a number");
            } else {
                m_root = object;
            }
            break;
        case Frame::Dictionary:
            static_cast<VLSCodeDictionary*>(frame.container)->setObjectForKey(object, frame.key);
            break;
        case Frame::Array:
            static_cast<VLSArray*>(frame.container)->addObject(object);
            break;
        }
        // The new object's depth, the root counting as 1 (the frames include the top level):
        // the reader takes no object deeper than kVLFMaxNesting.
        if (ok && m_frames.size() > kVLFMaxNesting)
            ok = fail(token, length,
                      "nesting deeper than " + std::to_string(kVLFMaxNesting) +
                          " levels cannot be read back");
        return ok;
    }

    bool integerOutOfRange() {
        return fail(Token::Number, 0,
                    "integer is out of the 32-bit range (-2147483648 to 4294967295)");
    }

    bool notAnObject(Token token, std::size_t length) {
        return fail(token, length, "expected an object {\"version\": ..., \"root\": ...}");
    }

    // The offset where the token that ends at the last character read begins.
    std::size_t tokenStart(Token token, std::size_t length) const {
        if (!m_last)
            return 0;
        std::size_t end = static_cast<std::size_t>(m_last - m_text.data());
        switch (token) {
        case Token::Open:
            return end;
        case Token::Literal:
            // With the last "e" of false at offset 14, the start is 14 + 1 - 5 = 10.
            return end + 1 >= length ? end + 1 - length : 0;
        case Token::Number: {
            // The parser has read one character past the number, unless the text ended.
            auto isNumberChar = [](char c) {
                return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' ||
                       c == 'E';
            };
            if (end > 0 && !isNumberChar(m_text[end]))
                --end;
            // In "[12," the parser has stopped on the comma at offset 3. The step above moves to
            // 2, and this loop moves on to 1, where the digit is preceded by a bracket.
            while (end > 0 && isNumberChar(m_text[end - 1]))
                --end;
            return end;
        }
        case Token::String: {
            // From the closing quote back to the opening quote that no backslash escapes.
            std::size_t i = end;
            while (i > 0) {
                --i;
                if (m_text[i] != '"')
                    continue;
                // An odd run of backslashes means the quote is escaped and part of the string; in
                // an even run they escape each other and the quote is the opening one.
                std::size_t backslashes = 0;
                while (i > backslashes && m_text[i - 1 - backslashes] == '\\')
                    ++backslashes;
                if (backslashes % 2 == 0)
                    return i;
            }
            return 0;
        }
        }
        return end;
    }

    // Must be called from within an event, while m_last still belongs to the token at fault. Its
    // false result stops the parser.
    bool fail(Token token, std::size_t length, const std::string& message) {
        m_error = location(m_name, m_text, tokenStart(token, length)) + ": " + message;
        return false;
    }

    const std::string& m_name;
    std::string_view m_text;
    // Stays null until the first character is read; tokenStart() then answers 0.
    const char* m_last = nullptr;
    std::vector<Frame> m_frames;
    // Owns the whole tree during the build, while the frames only point into it. After an error it
    // is released with the builder.
    engine::Ref<VLSObject> m_root;
    float m_version = 1.0f;
    std::string m_error;
};

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code code;
    // Tested first because on some systems a directory can be opened and fails only when read.
    // With the error code overload a missing path does not throw; it gives false and is reported
    // by fopen below.
    if (std::filesystem::is_directory(path, code)) {
        error = path + ": is a directory";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    // fread returns 0 both at the end and on an error, so the flag tells them apart. It has to be
    // read before fclose, which ends the life of the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot read";
        return false;
    }
    return true;
}

} // namespace

bool VltfJson::treeToJson(const VLSObject* root, float version, const std::string& name,
                          std::string& json, std::string& error, int indent) {
    // The root and version are checked before any conversion, and json is assigned only at the
    // end, so a failure leaves it unchanged.
    if (!root) {
        error = name + ": no root object";
        return false;
    }
    const double versionValue = shortestFloatAsDouble(version);
    if (!std::isfinite(versionValue)) {
        error = name + ": version " + std::to_string(version) + " has no JSON form";
        return false;
    }
    Json document = Json::object();
    // Set before "root" because the ordered document prints members in the order they were added.
    document["version"] = versionValue;
    TreeToJson converter(name);
    Json value;
    if (!converter.convert(root, value)) {
        error = converter.error();
        return false;
    }
    document["root"] = std::move(value);
    json = document.dump(indent);
    json += '\n';
    return true;
}

bool VltfJson::vltfToJson(std::string_view vltf, const std::string& name, std::string& json,
                          std::string& error) {
    VLFReader reader;
    reader.readData(vltf.data(), vltf.size());
    if (!reader.getRoot()) {
        error = name + ": no root object (not a project file?)";
        return false;
    }
    return treeToJson(reader.getRoot(), reader.getVersion(), name, json, error);
}

bool VltfJson::vltfFileToJson(const std::string& path, std::string& json, std::string& error) {
    // The bytes are read here, so that a missing or unreadable file is reported as such (the
    // reader takes it for an empty file).
    std::string bytes;
    if (!readWholeFile(path, bytes, error))
        return false;
    return vltfToJson(bytes, path, json, error);
}

bool VltfJson::jsonToTree(std::string_view json, const std::string& name,
                          engine::Ref<VLSObject>& root, float& version, std::string& error) {
    // Cleared at once, so that after a failure the caller holds no tree from an earlier call. The
    // version is left as it was in that case.
    root = nullptr;
    JsonToTree builder(name, json);
    // Both iterators share the builder's mark, so the builder has to exist before them.
    const TrackingIterator first(json.data(), builder.lastRead());
    const TrackingIterator last(json.data() + json.size(), builder.lastRead());
    if (!Json::sax_parse(first, last, &builder)) {
        error = builder.error();
        return false;
    }
    root = builder.takeRoot();
    version = builder.version();
    return true;
}

bool VltfJson::writeVltf(VLSObject* root, float version, std::string& vltf) {
    VLFWriter writer(nullptr, version);
    writer.setRoot(root);
    std::ostringstream stream;
    // The output is assigned only after a successful write, so vltf keeps its old content on
    // failure.
    if (!writer.write(stream))
        return false;
    vltf = std::move(stream).str();
    return true;
}

bool VltfJson::jsonToVltf(std::string_view json, const std::string& name, std::string& vltf,
                          std::string& error) {
    // Keeps the tree alive while writeVltf() works on it through a plain pointer.
    engine::Ref<VLSObject> root;
    float version = 1.0f;
    if (!jsonToTree(json, name, root, version, error))
        return false;
    const bool ok = writeVltf(root, version, vltf);
    if (!ok)
        error = name + ": cannot write the project file form";
    return ok;
}

bool VltfJson::jsonFileToVltf(const std::string& path, std::string& vltf, std::string& error) {
    std::string bytes;
    // The path also serves as the name in messages, so parse errors read as path, line and column.
    if (!readWholeFile(path, bytes, error))
        return false;
    return jsonToVltf(bytes, path, vltf, error);
}

} // namespace vorlen::tools
