#include "vorlen/core/VLFReader.h"

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace vorlen {

namespace {

std::unique_ptr<char[]> newChunk() {
    // One guard byte after the chunk's bytes stays zero, so a text that fills the chunk is
    // still zero-ended when it is read as a number.
    auto chunk = std::make_unique<char[]>(kVLFChunkSize + 1);
    chunk[kVLFChunkSize] = '\0';
    return chunk;
}

// Characters that end a run of plain text in a value text.
struct SpecialTable {
    bool special[256] = {};
    constexpr SpecialTable() {
        special[static_cast<unsigned char>('[')] = true;
        special[static_cast<unsigned char>(']')] = true;
        special[static_cast<unsigned char>('&')] = true;
    }
};
constexpr SpecialTable kSpecial;

VLSNumberData zeroData() {
    VLSNumberData data;
    std::memset(&data, 0, sizeof data);
    return data;
}

} // namespace

VLFReader::VLFReader() : VLFCoder(nullptr, 1.0f) {
    m_chunks.push_back(newChunk());
    m_chunks[0][0] = '\0';
}

VLFReader::~VLFReader() {
    closeStream();
}

void VLFReader::openStream(const char* data, std::size_t size) {
    m_buffer = std::make_unique<membuf>(data, data + size);
    m_stream = std::make_unique<std::istream>(m_buffer.get());
    m_cur = m_buffer->current();
    m_end = m_buffer->end();
    m_canPutBack = false;
}

void VLFReader::closeStream() {
    m_stream.reset();
    m_buffer.reset();
    m_block = engine::FileData();
    m_cur = m_end = nullptr;
    m_canPutBack = false;
}

bool VLFReader::loadFile(const std::string& path) {
    closeStream();
    m_block = engine::FileUtils::shared().getFileData(path, "rb");
    const char* data = reinterpret_cast<const char*>(m_block.data());
    openStream(data, data ? m_block.size() : 0);
    return !m_block.empty();
}

bool VLFReader::readFile(const std::string& path) {
    // A file that cannot be read gives an empty block and reads as an empty file.
    loadFile(path);
    parse();
    // The block is freed here; the stream over it goes with it rather than pointing into freed
    // memory until the next read.
    closeStream();
    return true;
}

bool VLFReader::readData(const char* data, std::size_t size) {
    closeStream();
    openStream(data, data ? size : 0);
    parse();
    closeStream();
    return true;
}

void VLFReader::parse() {
    VLSAutoreleasePool::pushPool();
    while (!streamAtEnd()) {
        if (readChar() != '[')
            continue;
        const int letter = readChar();
        if (letter == 'V') {
            readValue();
            setVersion(static_cast<float>(valueAsReal()));
        } else if (letter == 'O') {
            VLSObject* object = readObjectAt(0);
            if (!object)
                setDictionary(nullptr);
            else if (auto* dictionary = dynamic_cast<VLSCodeDictionary*>(object))
                setDictionary(dictionary);
            else
                setRoot(object);
        }
        readChar(); // normally the record's "]"
    }
    // Releases every object of the read that the tree does not hold.
    VLSAutoreleasePool::popPool();
}

VLSObject* VLFReader::readObject() {
    return readObjectAt(0);
}

VLSObject* VLFReader::readObjectAt(unsigned depth) {
    if (readChar() != '[') {
        putBack();
        return nullptr;
    }
    int letter = readChar();
    if (depth >= kVLFMaxNesting)
        letter = -1; // too deep: no object, as for an unknown letter
    VLSObject* object = nullptr;
    switch (letter) {
    case 'A': {
        auto* array = new VLSArray();
        array->autorelease();
        while (VLSObject* element = readObjectAt(depth + 1))
            array->addObject(element);
        object = array;
        break;
    }
    case 'D': {
        auto* dictionary = new VLSCodeDictionary();
        dictionary->autorelease();
        while (!streamAtEnd()) {
            if (readChar() != '[') {
                putBack();
                break;
            }
            readValue();
            std::uint32_t key = 0;
            // A key without hexadecimal digits drops its entry; its value is still read.
            const bool keyIsHex = valueAsHex(&key);
            VLSObject* value = readObjectAt(depth + 1);
            if (value && keyIsHex)
                dictionary->setObjectForKey(value, key);
            readChar(); // the entry's "]"
        }
        object = dictionary;
        break;
    }
    case 'S':
        readValue();
        object = (new VLSString(m_chunks, m_chunkCount, kVLFChunkSize))->autorelease();
        break;
    case 'I': {
        readValue();
        // An "I" text without hexadecimal digits reads as 0.
        std::uint32_t value = 0;
        valueAsHex(&value);
        VLSNumberData data = zeroData();
        data.intValue = static_cast<std::int32_t>(value);
        object = (new VLSNumber(VLSNumber::kLong, data))->autorelease();
        break;
    }
    case 'R': {
        readValue();
        VLSNumberData data = zeroData();
        data.doubleValue = valueAsReal();
        object = (new VLSNumber(VLSNumber::kDouble, data))->autorelease();
        break;
    }
    case 'B': {
        readValue();
        VLSNumberData data = zeroData();
        data.boolValue = valueIsTrue();
        object = (new VLSNumber(VLSNumber::kBoolean, data))->autorelease();
        break;
    }
    default:
        break;
    }
    if (readChar() != ']')
        putBack();
    return object;
}

void VLFReader::storeText(const char* text, std::size_t length) {
    while (length > 0) {
        char* chunk = m_chunks[m_writeChunk].get();
        const std::size_t take = std::min(length, kVLFChunkSize - m_writePos);
        std::memcpy(chunk + m_writePos, text, take);
        m_writePos += take;
        text += take;
        length -= take;
        if (m_writePos == kVLFChunkSize) {
            // The chunk is full: go on in the next one, allocated the first time it is needed
            // and kept for the reader's later values.
            ++m_writeChunk;
            if (m_writeChunk == m_chunks.size())
                m_chunks.push_back(newChunk());
            m_writePos = 0;
        }
    }
}

void VLFReader::readValue() {
    m_writeChunk = 0;
    m_writePos = 0;
    const char* p = m_cur;
    const char* const end = m_end;
    while (p != end) {
        const char* run = p;
        while (p != end && !kSpecial.special[static_cast<unsigned char>(*p)])
            ++p;
        storeText(run, static_cast<std::size_t>(p - run));
        if (p == end)
            break;
        if (*p != '&')
            break; // "[" or "]": stays in the input
        ++p;
        if (p == end)
            break; // an "&" at the very end stores nothing
        const char escaped = *p++;
        if (escaped == '0')
            storeText("&", 1);
        else if (escaped == '1')
            storeText("[", 1);
        else if (escaped == '2')
            storeText("]", 1);
        // any other character: both are dropped
    }
    m_canPutBack = false;
    m_cur = p;
    m_chunkCount = m_writeChunk + 1;
    m_chunks[m_writeChunk][m_writePos] = '\0';
}

std::string VLFReader::getValueText() const {
    return VLSString(m_chunks, m_chunkCount, kVLFChunkSize).getString();
}

bool VLFReader::valueIsTrue() const {
    return m_chunkCount == 1 && firstChunk()[0] == 't' && firstChunk()[1] == '\0';
}

bool VLFReader::valueAsHex(std::uint32_t* value) const {
    const char* text = firstChunk();
    char* stop = nullptr;
    const unsigned long parsed = std::strtoul(text, &stop, 16);
    if (stop == text) {
        *value = 0;
        return false;
    }
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

double VLFReader::valueAsReal() const {
    const char* text = firstChunk();
    // Plain decimal texts take the fast exact conversion; anything else (leading blanks or
    // "+", hexadecimal reals, out-of-range values) goes through strtod itself.
    const char first = text[0];
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        double value = 0.0;
        const char* textEnd = text + strnlen(text, kVLFChunkSize);
        const auto result = std::from_chars(text, textEnd, value);
        if (result.ec == std::errc() &&
            (result.ptr == textEnd || (*result.ptr != 'x' && *result.ptr != 'X')))
            return value;
    }
    return std::strtod(text, nullptr);
}

} // namespace vorlen
