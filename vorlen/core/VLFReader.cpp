#include "vorlen/core/VLFReader.h"

#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"

#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORLEN_READER_AVX2 1
#endif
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

// The same with the zero byte, which the chunk form treats apart (it ends the last chunk).
struct SpecialOrZeroTable {
    bool special[256] = {};
    constexpr SpecialOrZeroTable() {
        special[static_cast<unsigned char>('[')] = true;
        special[static_cast<unsigned char>(']')] = true;
        special[static_cast<unsigned char>('&')] = true;
        special[0] = true;
    }
};
constexpr SpecialOrZeroTable kSpecialOrZero;

// The first "[", "]", "&" or zero byte in [p, end), or end.
const char* findSpecialNarrow(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('[');
    const __m128i close = _mm_set1_epi8(']');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, zero)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p != end && !kSpecialOrZero.special[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

#if defined(VORLEN_READER_AVX2)
// The same, 32 bytes at a time, on processors that have AVX2.
__attribute__((target("avx2"))) const char* findSpecialWide(const char* p, const char* end) {
    const __m256i open = _mm256_set1_epi8('[');
    const __m256i close = _mm256_set1_epi8(']');
    const __m256i amp = _mm256_set1_epi8('&');
    const __m256i zero = _mm256_setzero_si256();
    while (end - p >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(bytes, open), _mm256_cmpeq_epi8(bytes, close)),
            _mm256_or_si256(_mm256_cmpeq_epi8(bytes, amp), _mm256_cmpeq_epi8(bytes, zero)));
        const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 32;
    }
    return findSpecialNarrow(p, end);
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

const char* findSpecial(const char* p, const char* end) {
#if defined(VORLEN_READER_AVX2)
    if (kHasAvx2)
        return findSpecialWide(p, end);
#endif
    return findSpecialNarrow(p, end);
}

bool endsValueText(const char* p, const char* end) {
    return p == end || *p == '[' || *p == ']';
}

// Value of each hexadecimal digit, -1 for other characters.
struct HexDigitTable {
    signed char value[256] = {};
    constexpr HexDigitTable() {
        for (int c = 0; c < 256; ++c)
            value[c] = -1;
        for (int d = 0; d < 10; ++d)
            value['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d) {
            value['a' + d] = static_cast<signed char>(10 + d);
            value['A' + d] = static_cast<signed char>(10 + d);
        }
    }
};
constexpr HexDigitTable kHexDigit;

} // namespace

VLFReader::VLFReader() : VLFCoder(nullptr, 1.0f) {
    m_chunks.push_back(newChunk());
    m_chunks[0][0] = '\0';
}

VLFReader::~VLFReader() {
    closeStream();
}

void VLFReader::openStream(const char* data, std::size_t size) {
    m_directText = nullptr;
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
    m_directText = nullptr;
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
            readValueText();
            setVersion(static_cast<float>(valueAsReal()));
        } else if (letter == 'O') {
            const engine::Ref<VLSObject> object = readOwnedObject(0);
            syncChunks();
            if (!object)
                setDictionary(nullptr);
            else if (auto* dictionary = dynamic_cast<VLSCodeDictionary*>(object.get()))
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
    VLSObject* object = readOwnedObject(0).detach();
    syncChunks();
    return object ? object->autorelease() : nullptr;
}

// Objects are made with the creator's reference and handed on with it: a container takes its
// own reference and the creator's is dropped right away, while the object is still in the
// cache. The effect is that of autoreleasing every object into the read's pool: whatever the
// tree does not hold is gone when the read ends.
engine::Ref<VLSObject> VLFReader::readOwnedObject(unsigned depth) {
    if (readChar() != '[') {
        putBack();
        return nullptr;
    }
    int letter = readChar();
    if (depth >= kVLFMaxNesting)
        letter = -1; // too deep: no object, as for an unknown letter
    engine::Ref<VLSObject> object;
    switch (letter) {
    case 'A': {
        // Elements are gathered on the reader's scratch stack (nested containers use the part
        // above) so that each container is sized once.
        const std::size_t start = m_elements.size();
        while (engine::Ref<VLSObject> element = readOwnedObject(depth + 1))
            m_elements.push_back(std::move(element));
        auto array = engine::adoptRef(new VLSArray());
        // The array takes over the references the elements were made with.
        array->adoptObjects(m_elements.data() + start, m_elements.size() - start);
        m_elements.resize(start);
        object = std::move(array);
        break;
    }
    case 'D': {
        const std::size_t start = m_entries.size();
        while (!streamAtEnd()) {
            if (readChar() != '[') {
                putBack();
                break;
            }
            std::uint32_t key = 0;
            // A key without hexadecimal digits drops its entry; its value is still read.
            const bool keyIsHex = readHexText(&key);
            engine::Ref<VLSObject> value = readOwnedObject(depth + 1);
            if (value && keyIsHex)
                m_entries.emplace_back(key, std::move(value));
            readChar(); // the entry's "]"
        }
        auto dictionary = engine::adoptRef(new VLSCodeDictionary());
        const std::size_t count = m_entries.size() - start;
        bool ascending = true;
        for (std::size_t i = start + 1; i < m_entries.size() && ascending; ++i)
            ascending = m_entries[i - 1].first < m_entries[i].first;
        if (ascending) {
            // Keys in order, as files write them: the dictionary takes over the references.
            dictionary->adoptSortedEntries(m_entries.data() + start, count);
        } else {
            dictionary->reserve(count);
            // In file order, so a later entry with the same key replaces the earlier one.
            for (std::size_t i = start; i < m_entries.size(); ++i)
                dictionary->setObjectForKey(m_entries[i].second, m_entries[i].first);
        }
        m_entries.resize(start);
        object = std::move(dictionary);
        break;
    }
    case 'S':
        object = readStringText();
        break;
    case 'I': {
        // An "I" text without hexadecimal digits reads as 0.
        std::uint32_t value = 0;
        readHexText(&value);
        VLSNumberData data = VLSNumber::zeroData();
        data.intValue = static_cast<std::int32_t>(value);
        object = engine::adoptRef<VLSObject>(new VLSNumber(VLSNumber::kLong, data));
        break;
    }
    case 'R': {
        VLSNumberData data = VLSNumber::zeroData();
        data.doubleValue = readRealText();
        object = engine::adoptRef<VLSObject>(new VLSNumber(VLSNumber::kDouble, data));
        break;
    }
    case 'B': {
        VLSNumberData data = VLSNumber::zeroData();
        data.boolValue = readBooleanText();
        object = engine::adoptRef<VLSObject>(new VLSNumber(VLSNumber::kBoolean, data));
        break;
    }
    default:
        break;
    }
    if (readChar() != ']')
        putBack();
    return object;
}

char* VLFReader::nextChunk() {
    // The chunk is full: go on in the next one, allocated the first time it is needed and kept
    // for the reader's later values.
    ++m_writeChunk;
    if (m_writeChunk == m_chunks.size())
        m_chunks.push_back(newChunk());
    return m_chunks[m_writeChunk].get();
}

void VLFReader::readValue() {
    readValueText();
}

void VLFReader::readValueText() {
    m_directText = nullptr;
    m_writeChunk = 0;
    char* chunk = m_chunks[0].get();
    char* out = chunk;
    char* outEnd = chunk + kVLFChunkSize;
    const char* p = m_cur;
    const char* const end = m_end;
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while both the input and the chunk have room: copy them all,
        // then keep only those before the first "[", "]" or "&".
        const __m128i open = _mm_set1_epi8('[');
        const __m128i close = _mm_set1_epi8(']');
        const __m128i amp = _mm_set1_epi8('&');
        while (end - p >= 16 && outEnd - out >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hits = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                _mm_cmpeq_epi8(bytes, amp));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (mask != 0) {
                const int plain = __builtin_ctz(mask);
                p += plain;
                out += plain;
                break;
            }
            p += 16;
            out += 16;
        }
        if (out == outEnd) {
            chunk = nextChunk();
            out = chunk;
            outEnd = chunk + kVLFChunkSize;
        }
#endif
        if (p == end)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!kSpecial.special[c]) {
            *out++ = static_cast<char>(c);
            ++p;
        } else if (c == '&') {
            ++p;
            if (p == end)
                break; // an "&" at the very end stores nothing
            const char escaped = *p++;
            if (escaped == '0')
                *out++ = '&';
            else if (escaped == '1')
                *out++ = '[';
            else if (escaped == '2')
                *out++ = ']';
            else
                continue; // any other character: both are dropped
        } else {
            break; // "[" or "]": stays in the input
        }
        if (out == outEnd) {
            chunk = nextChunk();
            out = chunk;
            outEnd = chunk + kVLFChunkSize;
        }
    }
    m_canPutBack = false;
    m_cur = p;
    m_chunkCount = m_writeChunk + 1;
    *out = '\0';
}

void VLFReader::growChunks(std::size_t count) {
    while (m_chunks.size() < count)
        m_chunks.push_back(newChunk());
}

void VLFReader::syncChunks() {
    if (!m_directText)
        return;
    const char* const cur = m_cur;
    const bool canPutBack = m_canPutBack;
    m_cur = m_directText;
    readValueText();
    m_cur = cur;
    m_canPutBack = canPutBack;
}

engine::Ref<VLSString> VLFReader::readStringText() {
    const char* const start = m_cur;
    const char* const end = m_end;
    const char* p = findSpecial(start, end);
    m_canPutBack = false;
    if (endsValueText(p, end)) {
        // No escapes and no zero byte: the text is the input as it lies.
        const auto length = static_cast<std::size_t>(p - start);
        m_cur = p;
        noteDirectText(start, length);
        return engine::adoptRef(new VLSString(start, length));
    }
    // Find the end of the text, stepping over every escape ("&" and the character after it,
    // whatever that is), and whether it holds a zero byte.
    bool hasZero = false;
    while (!endsValueText(p, end)) {
        if (*p == '&')
            p += end - p >= 2 ? 2 : 1;
        else {
            hasZero = true;
            ++p;
        }
        p = findSpecial(p, end);
    }
    const char* const textEnd = p;
    std::string text;
    text.reserve(static_cast<std::size_t>(textEnd - start));
    for (const char* q = start; q < textEnd;) {
        const auto* amp =
            static_cast<const char*>(std::memchr(q, '&', static_cast<std::size_t>(textEnd - q)));
        if (!amp) {
            text.append(q, static_cast<std::size_t>(textEnd - q));
            break;
        }
        text.append(q, static_cast<std::size_t>(amp - q));
        if (amp + 1 == textEnd)
            break; // an "&" at the very end stores nothing
        const char escaped = amp[1];
        if (escaped == '0')
            text += '&';
        else if (escaped == '1')
            text += '[';
        else if (escaped == '2')
            text += ']';
        q = amp + 2;
    }
    m_cur = textEnd;
    noteDirectText(start, text.size());
    if (hasZero) {
        // The chunk form takes the last chunk only up to its first zero byte.
        const std::size_t lastStart = text.size() / kVLFChunkSize * kVLFChunkSize;
        const void* zero = std::memchr(text.data() + lastStart, 0, text.size() - lastStart);
        if (zero)
            text.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
    }
    return engine::adoptRef(new VLSString(std::move(text)));
}

bool VLFReader::readHexText(std::uint32_t* value) {
    // Plain digits that end the text: at most 16 of them cannot overflow and lie in the first
    // chunk, which is all that strtoul would see.
    const char* const start = m_cur;
    const char* const limit = m_end - start > 16 ? start + 16 : m_end;
    std::uint64_t parsed = 0;
    const char* p = start;
    for (int digit; p != limit && (digit = kHexDigit.value[static_cast<unsigned char>(*p)]) >= 0;
         ++p)
        parsed = parsed * 16 + static_cast<unsigned>(digit);
    if (p != start && endsValueText(p, m_end)) {
        m_cur = p;
        m_canPutBack = false;
        noteDirectText(start, static_cast<std::size_t>(p - start));
        *value = static_cast<std::uint32_t>(parsed);
        return true;
    }
    readValueText();
    return valueAsHex(value);
}

double VLFReader::readRealText() {
    // A number that from_chars reads up to the end of the text, within the first chunk, is
    // what valueAsReal gives for it: the text has no escapes and the chunk holds all of it.
    const char* const start = m_cur;
    if (start != m_end) {
        const char first = *start;
        if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
            const char* const limit = m_end - start > static_cast<std::ptrdiff_t>(kVLFChunkSize)
                                          ? start + kVLFChunkSize
                                          : m_end;
            double value = 0.0;
            const auto result = std::from_chars(start, limit, value);
            if (result.ec == std::errc() && endsValueText(result.ptr, m_end)) {
                m_cur = result.ptr;
                m_canPutBack = false;
                noteDirectText(start, static_cast<std::size_t>(result.ptr - start));
                return value;
            }
        }
    }
    readValueText();
    return valueAsReal();
}

bool VLFReader::readBooleanText() {
    // One plain character that ends the text.
    const char* const start = m_cur;
    if (start != m_end && !kSpecialOrZero.special[static_cast<unsigned char>(*start)] &&
        endsValueText(start + 1, m_end)) {
        m_cur = start + 1;
        m_canPutBack = false;
        noteDirectText(start, 1);
        return *start == 't';
    }
    readValueText();
    return valueIsTrue();
}

std::string VLFReader::getValueText() const {
    return VLSString(m_chunks, m_chunkCount, kVLFChunkSize).getString();
}

bool VLFReader::valueIsTrue() const {
    return m_chunkCount == 1 && firstChunk()[0] == 't' && firstChunk()[1] == '\0';
}

bool VLFReader::valueAsHex(std::uint32_t* value) const {
    // strtoul's reading in base 16, without its locale and error handling costs: blanks, a sign,
    // a "0x" prefix when a digit follows it, then digits; beyond 64 bits it saturates. The low
    // 32 bits are kept.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(firstChunk());
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && kHexDigit.value[p[2]] >= 0)
        p += 2;
    if (kHexDigit.value[*p] < 0) {
        *value = 0;
        return false;
    }
    std::uint64_t parsed = 0;
    bool overflow = false;
    for (int digit; (digit = kHexDigit.value[*p]) >= 0; ++p) {
        if (parsed >> 60)
            overflow = true;
        parsed = parsed * 16 + static_cast<unsigned>(digit);
    }
    if (overflow)
        parsed = ~std::uint64_t{0};
    else if (negative)
        parsed = ~parsed + 1;
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

double VLFReader::valueAsReal() const {
    const char* text = firstChunk();
    // Plain decimal texts take the fast exact conversion; anything else (leading blanks or
    // "+", hexadecimal reals, out-of-range values) goes through strtod's rules, with a decimal
    // point whatever the process locale.
    const char first = text[0];
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        double value = 0.0;
        const char* textEnd = text + strnlen(text, kVLFChunkSize);
        const auto result = std::from_chars(text, textEnd, value);
        if (result.ec == std::errc() &&
            (result.ptr == textEnd || (*result.ptr != 'x' && *result.ptr != 'X')))
            return value;
    }
    return engine::NumberParser::parseDouble(text);
}

} // namespace vorlen
