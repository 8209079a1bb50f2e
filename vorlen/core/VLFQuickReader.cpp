/*
 * Reads one bracketed token per readNext() call: the letter after the bracket selects the kind,
 * and a value's text is converted into a number or string object shared by all tokens.
 */
#include "vorlen/core/VLFQuickReader.h"

#include "vorlen/core/VLSLimits.h"

namespace vorlen {

// Both objects are made once and reused, so a caller that wants to keep a value must copy it
// before the next one is read.
VLFQuickReader::VLFQuickReader()
    : m_number(engine::adoptRef(new VLSNumber(VLSNumber::kBoolean, VLSNumber::zeroData()))),
      m_string(engine::adoptRef(new VLSString())) {}

VLFQuickReader::~VLFQuickReader() = default;

bool VLFQuickReader::openFile(const std::string& path) {
    return loadFile(path);
}

void VLFQuickReader::openData(const char* data, std::size_t size) {
    closeStream();
    openStream(data, data ? size : 0);
}

bool VLFQuickReader::readNext() {
    if (streamAtEnd())
        return false;
    if (readChar() != '[') {
        // The result is true although nothing was consumed, so a loop on readNext() must call
        // skipChar() here to get any further.
        putBack();
        return true;
    }
    const int letter = readChar();
    switch (letter) {
    case 'A':
    case 'D':
        m_containerKind = static_cast<char>(letter);
        break;
    case 'B':
        readValue();
        // The number's kind follows the value, so its getters read the slot just written.
        m_number->setKind(VLSNumber::kBoolean);
        m_number->setValueWithBooleanString(valueIsTrue() ? "t" : "");
        m_valueKind = 'B';
        break;
    case 'I': {
        readValue();
        std::uint32_t value = 0;
        valueAsHex(&value); // no hexadecimal digits: 0
        m_number->setKind(VLSNumber::kLong);
        // The 32 bits are taken as signed: 1F gives 31, FFFFFFFF gives -1.
        m_number->setValueWithLong(static_cast<std::int32_t>(value));
        m_valueKind = 'I';
        break;
    }
    case 'R':
        readValue();
        m_number->setKind(VLSNumber::kDouble);
        m_number->setValueWithDouble(valueAsReal());
        m_valueKind = 'R';
        break;
    case 'S':
        readValue();
        m_string->setValue(getChunks(), getChunkCount(), kVLFChunkSize);
        m_valueKind = 'S';
        break;
    default:
        break;
    }
    if (readChar() != ']')
        putBack();
    return true;
}

bool VLFQuickReader::skipChar() {
    return readChar() != -1;
}

} // namespace vorlen
