/*
 * Serialises a tree of value objects as nested bracketed records, depth first. writeFile opens a
 * binary stream and hands it to write, which frames the version and the root; writeObject then
 * calls itself for array elements and dictionary values, and string text goes through
 * encodeEscape. The stream is the only state passed along, and its error flags stay set, so write
 * checks them once at the end. The tree must hold no cycles, since the recursion ends only at its
 * leaves.
 */
#include "vorlen/core/VLFWriter.h"

#include "engine/system/NumberFormat.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cstdio>
#include <fstream>

namespace vorlen {

VLFWriter::VLFWriter(VLSCodeDictionary* dictionary, float version)
    : VLFCoder(dictionary, version) {}

VLFWriter::~VLFWriter() = default;

bool VLFWriter::writeFile(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    const bool written = write(file);
    // Closing flushes what is still buffered, so a full disk may show up only here; fail() has to
    // be read after it.
    file.close();
    return written && !file.fail();
}

bool VLFWriter::write(std::ostream& stream) const {
    // A decimal point whatever the process locale.
    const std::string version = engine::NumberFormat::general(static_cast<double>(getVersion()));
    stream.write("[V", 2);
    stream.write(version.data(), static_cast<std::streamsize>(version.size()));
    // Ends the version record and opens the root record in one write; a null root leaves "[O]".
    stream.write("][O", 3);
    writeObject(stream, getRoot());
    stream.put(']');
    return static_cast<bool>(stream);
}

void VLFWriter::writeObject(std::ostream& stream, const VLSObject* object) {
    if (!object)
        return;
    const std::string& name = object->getClassName();
    if (name == VLSString::className()) {
        stream.write("[S", 2);
        encodeEscape(stream, static_cast<const VLSString*>(object)->getString());
        stream.put(']');
    } else if (name == VLSNumber::className()) {
        const auto* number = static_cast<const VLSNumber*>(object);
        char letter;
        if (number->isKindOfBoolean())
            letter = 'B';
        else if (number->isKindOfInteger())
            letter = 'I';
        else if (number->isKindOfReal())
            letter = 'R';
        else
            return; // a kind the format has no letter for: written as absent
        stream.put('[');
        stream.put(letter);
        const std::string text = number->getString(true);
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        stream.put(']');
    } else if (name == VLSArray::className()) {
        stream.write("[A", 2);
        for (const VLSObject* element : *static_cast<const VLSArray*>(object))
            writeObject(stream, element);
        stream.put(']');
    } else if (name == VLSObject::className()) {
        // Every dictionary reports "VLSObject"; a plain object of another type writes nothing.
        const auto* dictionary = dynamic_cast<const VLSCodeDictionary*>(object);
        if (!dictionary)
            return;
        stream.write("[D", 2);
        for (const auto& [key, value] : dictionary->createSortedKeyValues()) {
            if (!value)
                continue;
            // "%x" gives at most 8 digits for a 32-bit key, so the buffer is ample. Key 255
            // holding the string "a" becomes "[ff[Sa]]".
            char code[16];
            const int length = std::snprintf(code, sizeof code, "%x", key);
            stream.put('[');
            stream.write(code, length);
            writeObject(stream, value);
            stream.put(']');
        }
        stream.put(']');
    }
    // Any other class (the shared null among them) writes nothing.
}

// Copies unescaped runs whole and breaks them only at a special character: "a[b" goes out as "a",
// "&1", "b". "&" needs its own escape, or a literal "&1" would read back as "[".
void VLFWriter::encodeEscape(std::ostream& stream, std::string_view text) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* escape = c == '&' ? "&0" : c == '[' ? "&1" : c == ']' ? "&2" : nullptr;
        if (!escape)
            continue;
        stream.write(text.data() + runStart, static_cast<std::streamsize>(i - runStart));
        stream.write(escape, 2);
        runStart = i + 1;
    }
    stream.write(text.data() + runStart, static_cast<std::streamsize>(text.size() - runStart));
}

} // namespace vorlen
