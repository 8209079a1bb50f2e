#pragma once

// Reads a project file into a tree of value objects.
//
// The format: records between which every character other than "[" is skipped; "[V" text "]"
// is the version (1.0 when absent), "[O" object "]" the root (the last one wins). An object is
// "[", a kind letter, its content, "]": D dictionary of "[" hex-key object "]" entries, A array,
// S string, I 32-bit hexadecimal integer (a long), R real (a double), B boolean ("t" is true).
// Value texts run to the next unescaped "[" or "]"; "&0", "&1", "&2" stand for "&", "[", "]"
// and "&" followed by anything else is dropped.
//
// Texts that are not hexadecimal: a dictionary key without hexadecimal digits drops its entry
// (the value is read and discarded); an "I" value without hexadecimal digits reads as 0, so an
// array keeps its length. Hexadecimal texts are read as strtoul reads them (leading blanks, a
// sign and a "0x" prefix allowed, reading stops at the first other character) and keep their
// low 32 bits.
//
// Truncated input: every loop stops at the end of the input and whatever was complete stays in
// the tree; a value text cut by the end keeps the characters read (nothing stands in for the
// missing end). Objects nested deeper than kVLFMaxNesting read as no object.

#include "engine/base/Ref.h"
#include "engine/system/FileUtils.h"
#include "vorlen/core/VLFCoder.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/core/membuf.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

class VLSObject;

class VLFReader : public VLFCoder {
public:
    // No dictionary, version 1.0, one chunk allocated.
    VLFReader();
    ~VLFReader() override;

    // Reads the whole file (through the engine's file utilities, so the name is resolved
    // through its search paths) and sets the root to its last object. A file that cannot be read
    // reads as an empty file: the result is still true and the root stays as it was. Every
    // object the tree does not hold is released before returning.
    virtual bool readFile(const std::string& path);
    // The same as readFile, on a block of memory the caller keeps alive during the call.
    bool readData(const char* data, std::size_t size);

    // Reads one object at the current position: any value object, or null (no "[" here, an
    // unknown kind letter, or nesting deeper than kVLFMaxNesting). The object is autoreleased.
    VLSObject* readObject();
    // Reads one value text into the chunk list and records how many chunks it occupies.
    void readValue();

    // The chunks of the last value text: getChunkCount() chunks of kVLFChunkSize bytes, the
    // last one ended by a zero byte.
    const VLSChunkList& getChunks() const { return m_chunks; }
    unsigned getChunkCount() const { return m_chunkCount; }
    // The last value text as a string (the chunk form).
    std::string getValueText() const;

protected:
    // Opens the stream over a block; the block must outlive the stream (see closeStream).
    void openStream(const char* data, std::size_t size);
    // Deletes the stream and frees the block read by loadFile.
    void closeStream();
    // Reads the file into the reader's own block and opens the stream over it. False (and an
    // empty stream) when the file cannot be read.
    bool loadFile(const std::string& path);

    // The read position lives in m_cur while parsing: the reader reads the membuf's get area
    // directly, so reading costs no virtual call per character.
    bool streamAtEnd() const { return m_cur == m_end; }
    // Reads one character, or -1 at the end.
    int readChar() {
        if (m_cur == m_end) {
            m_canPutBack = false;
            return -1;
        }
        m_canPutBack = true;
        return static_cast<unsigned char>(*m_cur++);
    }
    // Puts the last character read back; nothing when the last read met the end.
    void putBack() {
        if (m_canPutBack) {
            --m_cur;
            m_canPutBack = false;
        }
    }
    int peekChar() const { return m_cur == m_end ? -1 : static_cast<unsigned char>(*m_cur); }

    // The first chunk of the last value text, always zero-ended within the chunk (a guard byte
    // follows every chunk), so numbers read from it never run past it.
    const char* firstChunk() const { return m_chunks[0].get(); }
    // True when the last value text is exactly "t".
    bool valueIsTrue() const;
    // The last value text as hexadecimal (see the class comment); false when it has no
    // hexadecimal digits, *value is then 0.
    bool valueAsHex(std::uint32_t* value) const;
    // The last value text as strtod reads it.
    double valueAsReal() const;

private:
    // readObject's work, handing the creator's reference to the caller. Hidden, so calls
    // inside the library are direct.
    __attribute__((visibility("hidden"))) engine::Ref<VLSObject> readOwnedObject(unsigned depth);
    __attribute__((visibility("hidden"))) void readValueText();
    // Readers of one value text straight from the input, each giving exactly what reading it
    // into the chunks and converting it from there gives. Plain texts are taken where they
    // lie; anything unusual goes through readValueText. They leave the chunks behind: see
    // syncChunks.
    __attribute__((visibility("hidden"))) engine::Ref<VLSString> readStringText();
    __attribute__((visibility("hidden"))) bool readHexText(std::uint32_t* value);
    __attribute__((visibility("hidden"))) double readRealText();
    __attribute__((visibility("hidden"))) bool readBooleanText();
    // Records that the value text at start, storedLength bytes once decoded, was read without
    // the chunks, and adds the chunks reading it into them would have added.
    void noteDirectText(const char* start, std::size_t storedLength) {
        m_directText = start;
        if (storedLength >= m_chunks.size() * kVLFChunkSize)
            growChunks(storedLength / kVLFChunkSize + 1);
    }
    void growChunks(std::size_t count);
    // Brings the chunks up to date when the last value text was read without them, so that
    // after every public call they hold the last value text, as if every text had gone
    // through them.
    void syncChunks();
    void parse();
    char* nextChunk();

    unsigned m_chunkCount = 0;
    VLSChunkList m_chunks;
    engine::FileData m_block;
    std::unique_ptr<membuf> m_buffer;
    std::unique_ptr<std::istream> m_stream;
    const char* m_cur = nullptr;
    const char* m_end = nullptr;
    bool m_canPutBack = false;
    // Scratch stacks of the containers being read: owned references of array elements and
    // dictionary entries, the innermost container's on top.
    std::vector<engine::Ref<VLSObject>> m_elements;
    std::vector<std::pair<std::uint32_t, engine::Ref<VLSObject>>> m_entries;
    // The chunk readValue is writing.
    unsigned m_writeChunk = 0;
    // Start of the last value text when it was read without the chunks, else null.
    const char* m_directText = nullptr;
};

} // namespace vorlen
