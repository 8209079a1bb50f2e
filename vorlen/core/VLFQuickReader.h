#pragma once

// Reads a project file one token at a time, without building a tree.
//
// A token is an opened container ("A" or "D", whose content stays in the input) or a value
// ("B", "I", "R", "S", read into the current number or string, which are overwritten for every
// value). readNext() consumes the "]" that closes a value but never the one that closes a
// container or a dictionary entry, nor the digits of a dictionary key after the first; a caller
// steps over those with peekChar() and skipChar().

#include "engine/base/Ref.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstddef>
#include <string>

namespace vorlen {

class VLFQuickReader : public VLFReader {
public:
    VLFQuickReader();
    ~VLFQuickReader() override;

    // Opens a file for token reading (nothing is parsed yet). False when it cannot be read.
    bool openFile(const std::string& path);
    // Opens a block of memory that the caller keeps alive while reading.
    void openData(const char* data, std::size_t size);

    // Reads one token. When the next character is not "[" it is left in the input and nothing
    // is read. Returns false only when the input is exhausted (or none is open).
    bool readNext();
    // The next character, or -1 at the end of the input.
    using VLFReader::peekChar;
    // Consumes one character; false at the end of the input.
    bool skipChar();

    // Letter of the last container opened ('A' or 'D'), 0 before any.
    char getContainerKind() const { return m_containerKind; }
    // Letter of the last value read ('B', 'I', 'R' or 'S'), 0 before any.
    char getValueKind() const { return m_valueKind; }
    // The last number read: kind boolean for "B", long for "I", double for "R".
    const VLSNumber* getNumber() const { return m_number.get(); }
    // The last string read.
    const VLSString* getString() const { return m_string.get(); }

private:
    char m_containerKind = 0;
    char m_valueKind = 0;
    engine::Ref<VLSNumber> m_number;
    engine::Ref<VLSString> m_string;
};

} // namespace vorlen
