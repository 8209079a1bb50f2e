#pragma once

// Writes a tree of value objects in the project file format: "[V" version "]" then "[O" root
// "]", with no separators and no line ends. Integers are written in lower-case hexadecimal,
// reals and the version in "%g" (6 significant digits).

#include "vorlen/core/VLFCoder.h"

#include <ostream>
#include <string>
#include <string_view>

namespace vorlen {

class VLSObject;

class VLFWriter : public VLFCoder {
public:
    VLFWriter(VLSCodeDictionary* dictionary, float version);
    ~VLFWriter() override;

    // Opens the file for writing (truncating it) and writes the tree through write(). False
    // when the file cannot be opened (nothing is written) or when writing it fails.
    virtual bool writeFile(const std::string& path) const;
    // Writes the version record and the root record; false when the stream failed.
    virtual bool write(std::ostream& stream) const;

    // Writes one object chosen by its class name: strings, numbers, arrays and dictionaries
    // ("VLSObject"). Any other class (the shared null) and numbers of an unknown kind write
    // nothing, so a dictionary entry holding one reads back as absent. Dictionary entries go in
    // the order of createSortedKeyValues() and empty ones are left out.
    static void writeObject(std::ostream& stream, const VLSObject* object);
    // Writes text with "&" as "&0", "[" as "&1" and "]" as "&2".
    static void encodeEscape(std::ostream& stream, std::string_view text);
};

} // namespace vorlen
