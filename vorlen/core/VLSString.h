#pragma once

// One byte string (UTF-8 where it is text), with readers of the structured texts that project
// files keep in strings: colours, points, sizes, rectangles and comma-separated lists.
//
// Lists are split at every ","; reading stops at the end of the text and a trailing "," adds
// nothing; an empty element reads as 0. An element longer than kVLSListElementMax characters
// is cut: its first kVLSListElementMax characters are read and the rest, up to the next ",",
// is skipped. Integer elements are decimal (leading blanks and a sign allowed, reading stops at
// the first other character) and keep the low 32 bits of their value, so 4294967295 reads as
// -1 into a signed list and as 0xFFFFFFFF into an unsigned one. Real elements are read as by
// strtod.

#include "vorlen/core/VLSGeometry.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/core/VLSPathFields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

class VLSNumber;
class VLSPositionList;

// Text chunks of fixed size that a value text is gathered in (see VLFReader).
using VLSChunkList = std::vector<std::unique_ptr<char[]>>;

class VLSString : public VLSObject {
public:
    VLSString() = default;
    explicit VLSString(std::string text);
    explicit VLSString(const char* text);
    // The length bytes at text, zero bytes included.
    VLSString(const char* text, std::size_t length);
    // A copy of the other string's text.
    VLSString(const VLSString& other);
    // The number's getString(false); a null number gives an empty text.
    explicit VLSString(const VLSNumber* number);
    // Twelve decimal digits, three per component: red, green, blue, alpha.
    explicit VLSString(const VLSColor4B& color);
    // "x,y", "width,height", "x,y,width,height", each number in "%g".
    explicit VLSString(const VLSPoint& point);
    explicit VLSString(const VLSSize& size);
    explicit VLSString(const VLSRect& rect);
    // The elements joined by ",": integers in decimal, floats in "%g"; empty list, empty text.
    explicit VLSString(const std::vector<int>& list);
    explicit VLSString(const std::vector<unsigned>& list);
    explicit VLSString(const std::vector<float>& list);
    // The positions joined by ",", each as position + 1 in unsigned decimal; null gives "".
    explicit VLSString(const VLSPositionList* positions);
    // The chunk form: the first count - 1 chunks whole (chunkSize bytes each), then the last
    // chunk up to its first zero byte (at most chunkSize bytes).
    VLSString(const VLSChunkList& chunks, unsigned count, unsigned chunkSize);

    const std::string& getClassName() const override;
    static const std::string& className();

    // Factories: each returns a new autoreleased string made by the matching constructor.
    static VLSString* stringWithString(std::string text);
    static VLSString* stringWithString(const char* text);
    static VLSString* stringWithString(const VLSString* other);
    static VLSString* stringWithNumber(const VLSNumber* number);
    static VLSString* stringWithColor(const VLSColor4B& color);
    static VLSString* stringWithPoint(const VLSPoint& point);
    static VLSString* stringWithSize(const VLSSize& size);
    static VLSString* stringWithRect(const VLSRect& rect);
    static VLSString* stringWithList(const std::vector<int>& list);
    static VLSString* stringWithList(const std::vector<unsigned>& list);
    static VLSString* stringWithList(const std::vector<float>& list);
    static VLSString* stringWithResourceArray(const VLSPositionList* positions);

    void setValue(std::string text) { m_text = std::move(text); }
    void setValue(const char* text, std::size_t length) { m_text.assign(text, length); }
    void setValue(const VLSChunkList& chunks, unsigned count, unsigned chunkSize);

    const std::string& getString() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    // Byte-wise equality; a null other is never equal.
    bool isEqualToString(const VLSString* other) const;

    // Colour from the twelve-digit form: starts from (0, 0, 0, 255); component i is set from
    // characters 3i to 3i + 2 (low 8 bits of their decimal value) when the text has them.
    VLSColor4B getColorValue() const;
    // (first, second) with at least two elements, else (0, 0).
    VLSPoint getPointValue() const;
    VLSSize getSizeValue() const;
    // (x, y, width, height) with at least four elements, else all zero.
    VLSRect getRectValue() const;
    // Each of these appends every element; none clears the list first.
    void getInts(std::vector<int>& list) const;
    void getIndexes(std::vector<unsigned>& list) const;
    void getFloats(std::vector<float>& list) const;
    void getDoubles(std::vector<double>& list) const;
    // Appends, for each element read as a decimal integer n, the position n - 1 (unsigned, so
    // 0 gives 0xFFFFFFFF, none). A null list is ignored.
    void getResourceArray(VLSPositionList* positions) const;

    // Splits a path into directory, name and extension. Does nothing when fields is null; only
    // assigns fields, never clears them. The directory is set only when the last "/" is neither
    // the first nor the last character; the extension only when the last "." of the name is
    // neither its first nor its last character.
    static void getPathFields(const std::string& path, VLSPathFields* fields);
    // True when text is at least as long as suffix and ends with it.
    static bool hasSuffix(std::string_view text, std::string_view suffix);

    // Element readers behind the list readers: read up to capacity elements of the zero-ended
    // text, split at separator, into output; *count receives how many were stored. Return the
    // position where reading stopped: the end of the text, or the start of the first element
    // not read because the output was full.
    static const char* getIntsFromString(const char* text, char separator, int* output,
                                         unsigned capacity, unsigned* count);
    static const char* getDoublesFromString(const char* text, char separator, double* output,
                                            unsigned capacity, unsigned* count);

private:
    std::string m_text;
};

} // namespace vorlen
