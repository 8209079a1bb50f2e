/*
 * Turns numbers, colours, points, sizes, rectangles and lists into the text a string object holds,
 * and reads them back from it. List reading follows one path: readElements has takeElement cut out
 * a piece, converts it with the reader passed in and stores it in a fixed output, while appendAll
 * repeats this in batches to fill a vector. The point and rectangle readers use the same path with
 * small arrays; the colour reader works on fixed-width digits instead. The factories build their
 * objects through makeString, which leaves the reference with an autorelease pool.
 */
#include "vorlen/core/VLSString.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSPositionList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlen {

namespace {

// "%g" with a decimal point whatever the process locale.
void appendGeneral(std::string& text, double value) {
    text += engine::NumberFormat::general(value);
}

// The formatted value must fit in 31 characters: snprintf returns the untruncated length, and
// append would then read past the buffer. "%d" needs at most 11 characters and "%u" at most 10.
template <typename T>
void appendFormatted(std::string& text, const char* format, T value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length > 0)
        text.append(buffer, static_cast<std::size_t>(length));
}

// Copies one list element (cut to kVLSListElementMax characters) into buffer, zero-ended, and
// returns the position after the element and its separator.
const char* takeElement(const char* p, char separator, char (&buffer)[kVLSListElementMax + 1]) {
    std::size_t length = 0;
    while (*p != '\0' && *p != separator) {
        // Characters beyond the limit are dropped but p still moves over them, so the next element
        // starts in the right place.
        if (length < kVLSListElementMax)
            buffer[length++] = *p;
        ++p;
    }
    buffer[length] = '\0';
    // At the end of the text p stays on the zero byte, which is what stops the callers' loops.
    if (*p != '\0')
        ++p; // the separator
    return p;
}

// The decimal value of an element, keeping the low 32 bits.
int elementAsInt(const char* element) {
    // A number too large for long long saturates at its maximum, whose low 32 bits read as -1.
    const long long value = std::strtoll(element, nullptr, 10);
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

// Because takeElement also consumes the separator, "5,,7," gives 5, 0, 7 and no fourth element.
// With a capacity of 2 the same text stores 5 and 0 and returns the position of the 7, from which
// a further call can go on.
template <typename T, typename Reader>
const char* readElements(const char* text, char separator, T* output, unsigned capacity,
                         unsigned* count, Reader read) {
    unsigned stored = 0;
    // A null text reads as empty; the returned pointer is then the end of this literal, not null.
    const char* p = text ? text : "";
    char element[kVLSListElementMax + 1];
    while (*p != '\0' && stored < capacity) {
        p = takeElement(p, separator, element);
        output[stored++] = read(element);
    }
    if (count)
        *count = stored;
    return p;
}

constexpr unsigned kBatch = 64;

// Reads through a fixed stack array, so the number of elements need not be known beforehand: 150
// elements arrive as 64, 64 and 22. Every round consumes at least one character, so the loop ends.
// A zero byte inside the text ends the reading early.
template <typename T, typename Reader>
void appendAll(const std::string& text, std::vector<T>& list, Reader read) {
    const char* p = text.c_str();
    T batch[kBatch];
    while (*p != '\0') {
        unsigned count = 0;
        p = readElements(p, ',', batch, kBatch, &count, read);
        list.insert(list.end(), batch, batch + count);
    }
}

} // namespace

VLSString::VLSString(std::string text) : m_text(std::move(text)) {}

VLSString::VLSString(const char* text) : m_text(text ? text : "") {}

VLSString::VLSString(const char* text, std::size_t length) : m_text(text, length) {}

VLSString::VLSString(const VLSString& other) : VLSObject(), m_text(other.m_text) {}

VLSString::VLSString(const VLSNumber* number) {
    if (number)
        m_text = number->getString(false);
}

// Twelve digits and the zero byte fit the 16-byte buffer, since an 8-bit component never needs
// more than three digits. (255, 0, 7, 128) becomes "255000007128"; the zero padding is what lets
// getColorValue find components by offset.
VLSString::VLSString(const VLSColor4B& color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03u%03u%03u%03u", unsigned{color.r}, unsigned{color.g},
                  unsigned{color.b}, unsigned{color.a});
    m_text = buffer;
}

// "%g" keeps six significant digits, so large or very precise coordinates do not read back
// exactly: 1234567 is written as 1.23457e+06.
VLSString::VLSString(const VLSPoint& point) {
    appendGeneral(m_text, point.x);
    m_text += ',';
    appendGeneral(m_text, point.y);
}

VLSString::VLSString(const VLSSize& size) {
    appendGeneral(m_text, size.width);
    m_text += ',';
    appendGeneral(m_text, size.height);
}

VLSString::VLSString(const VLSRect& rect) {
    appendGeneral(m_text, rect.origin.x);
    m_text += ',';
    appendGeneral(m_text, rect.origin.y);
    m_text += ',';
    appendGeneral(m_text, rect.size.width);
    m_text += ',';
    appendGeneral(m_text, rect.size.height);
}

VLSString::VLSString(const std::vector<int>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            m_text += ',';
        appendFormatted(m_text, "%d", list[i]);
    }
}

VLSString::VLSString(const std::vector<unsigned>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            m_text += ',';
        appendFormatted(m_text, "%u", list[i]);
    }
}

VLSString::VLSString(const std::vector<float>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            m_text += ',';
        appendGeneral(m_text, list[i]);
    }
}

VLSString::VLSString(const VLSPositionList* positions) {
    if (!positions)
        return;
    const unsigned n = positions->count();
    for (unsigned i = 0; i < n; ++i) {
        if (i)
            m_text += ',';
        // The addition wraps in 32 bits, so 0xFFFFFFFF is written as 0 and getResourceArray turns
        // that 0 back into 0xFFFFFFFF.
        appendFormatted(m_text, "%u", static_cast<unsigned>(positions->positionAt(i) + 1u));
    }
}

VLSString::VLSString(const VLSChunkList& chunks, unsigned count, unsigned chunkSize) {
    setValue(chunks, count, chunkSize);
}

VLS_DEFINE_CLASS_NAME(VLSString)

namespace {

// The new object's count of 1 is the reference handed to the pool, so a caller that keeps the
// string must retain it.
template <typename... Args>
VLSString* makeString(Args&&... args) {
    return static_cast<VLSString*>((new VLSString(std::forward<Args>(args)...))->autorelease());
}

} // namespace

VLSString* VLSString::stringWithString(std::string text) {
    return makeString(std::move(text));
}
VLSString* VLSString::stringWithString(const char* text) {
    return makeString(text);
}
VLSString* VLSString::stringWithString(const VLSString* other) {
    return other ? makeString(*other) : makeString();
}
VLSString* VLSString::stringWithNumber(const VLSNumber* number) {
    return makeString(number);
}
VLSString* VLSString::stringWithColor(const VLSColor4B& color) {
    return makeString(color);
}
VLSString* VLSString::stringWithPoint(const VLSPoint& point) {
    return makeString(point);
}
VLSString* VLSString::stringWithSize(const VLSSize& size) {
    return makeString(size);
}
VLSString* VLSString::stringWithRect(const VLSRect& rect) {
    return makeString(rect);
}
VLSString* VLSString::stringWithList(const std::vector<int>& list) {
    return makeString(list);
}
VLSString* VLSString::stringWithList(const std::vector<unsigned>& list) {
    return makeString(list);
}
VLSString* VLSString::stringWithList(const std::vector<float>& list) {
    return makeString(list);
}
VLSString* VLSString::stringWithResourceArray(const VLSPositionList* positions) {
    return makeString(positions);
}

// Chunks before the last are copied without looking for a zero byte, so they must be completely
// filled. With a chunkSize of 100, three chunks whose last holds 20 characters give 220 bytes.
void VLSString::setValue(const VLSChunkList& chunks, unsigned count, unsigned chunkSize) {
    m_text.clear();
    // A count beyond the list is cut to it, and the last existing chunk is then the one measured
    // up to its zero byte.
    if (count > chunks.size())
        count = static_cast<unsigned>(chunks.size());
    // Without this return, count - 1 below would wrap around for an empty list.
    if (count == 0)
        return;
    const char* last = chunks[count - 1].get();
    const std::size_t lastLength = strnlen(last, chunkSize);
    m_text.reserve(std::size_t{count - 1} * chunkSize + lastLength);
    for (unsigned i = 0; i + 1 < count; ++i)
        m_text.append(chunks[i].get(), chunkSize);
    m_text.append(last, lastLength);
}

bool VLSString::isEqualToString(const VLSString* other) const {
    return other && m_text == other->m_text;
}

VLSColor4B VLSString::getColorValue() const {
    VLSColor4B color;
    color.a = 255;
    std::uint8_t* components[4] = {&color.r, &color.g, &color.b, &color.a};
    constexpr std::size_t digits = kVLSColorComponentDigits;
    for (std::size_t i = 0; i < 4; ++i) {
        // A short text leaves the remaining components at their defaults: "255128000" sets red,
        // green and blue and keeps alpha at 255.
        if (m_text.size() < digits * (i + 1))
            break;
        // Each component is copied out and zero-ended, as strtol would otherwise run on into the
        // digits of the next one. A piece of "300" yields 44 after the mask.
        char piece[digits + 1];
        std::memcpy(piece, m_text.data() + digits * i, digits);
        piece[digits] = '\0';
        *components[i] = static_cast<std::uint8_t>(std::strtol(piece, nullptr, 10) & 0xFF);
    }
    return color;
}

VLSPoint VLSString::getPointValue() const {
    double values[2];
    unsigned count = 0;
    getDoublesFromString(m_text.c_str(), ',', values, 2, &count);
    // Fewer than two elements leave part of values unset, so it must not be read. Elements after
    // the second are ignored.
    if (count < 2)
        return {};
    return {static_cast<float>(values[0]), static_cast<float>(values[1])};
}

VLSSize VLSString::getSizeValue() const {
    const VLSPoint point = getPointValue();
    return {point.x, point.y};
}

VLSRect VLSString::getRectValue() const {
    double values[4];
    unsigned count = 0;
    getDoublesFromString(m_text.c_str(), ',', values, 4, &count);
    // There is no partial result: "1,2,3" gives the zero rectangle, not one with a missing height.
    if (count < 4)
        return {};
    return {{static_cast<float>(values[0]), static_cast<float>(values[1])},
            {static_cast<float>(values[2]), static_cast<float>(values[3])}};
}

void VLSString::getInts(std::vector<int>& list) const {
    appendAll(m_text, list, elementAsInt);
}

void VLSString::getIndexes(std::vector<unsigned>& list) const {
    appendAll(m_text, list,
              [](const char* element) { return static_cast<unsigned>(elementAsInt(element)); });
}

void VLSString::getFloats(std::vector<float>& list) const {
    appendAll(m_text, list, [](const char* element) {
        return static_cast<float>(engine::NumberParser::parseDouble(element));
    });
}

void VLSString::getDoubles(std::vector<double>& list) const {
    appendAll(m_text, list,
              [](const char* element) { return engine::NumberParser::parseDouble(element); });
}

// Inverse of the constructor from a position list: "3,1" appends positions 2 and 0, in text order
// and with duplicates kept.
void VLSString::getResourceArray(VLSPositionList* positions) const {
    if (!positions)
        return;
    std::vector<unsigned> values;
    getIndexes(values);
    for (unsigned value : values)
        positions->pushBack(value - 1u);
}

// "a/b/c.tar.gz" gives directory "a/b", name "c.tar" and extension "gz". "/x.png" gives name "x"
// and leaves the directory as the caller had it.
void VLSString::getPathFields(const std::string& path, VLSPathFields* fields) {
    if (!fields)
        return;
    std::string name;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 < path.size()) {
        name = path.substr(slash + 1);
        if (slash > 0)
            fields->directory = path.substr(0, slash);
    } else {
        // Without a slash, or with one at the very end, the whole path is taken as the name, slash
        // included.
        name = path;
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        fields->name = name.substr(0, dot);
        fields->extension = name.substr(dot + 1);
    } else {
        // ".hidden" and "file." arrive here and keep their dot in the name.
        fields->name = name;
    }
}

// The length test must come first: with a longer suffix the subtraction would wrap and compare
// would throw.
bool VLSString::hasSuffix(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const char* VLSString::getIntsFromString(const char* text, char separator, int* output,
                                         unsigned capacity, unsigned* count) {
    return readElements(text, separator, output, capacity, count, elementAsInt);
}

const char* VLSString::getDoublesFromString(const char* text, char separator, double* output,
                                            unsigned capacity, unsigned* count) {
    return readElements(text, separator, output, capacity, count, [](const char* element) {
        return engine::NumberParser::parseDouble(element);
    });
}

} // namespace vorlen
