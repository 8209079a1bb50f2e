#pragma once

// Conversion between project files and their JSON form:
//
//   {"version": 1.0, "root": VALUE}
//
// A dictionary is a JSON object whose keys are the property codes in decimal ("1", "100",
// "4294967295"); an integer is a JSON integer, a real a JSON number with a fraction or an
// exponent, a boolean true/false, a string a string, an array an array. In a dictionary, null
// stands for an absent entry.
//
// JSON output lists the keys of a dictionary in the order the project file writer uses: ascending
// as signed 32-bit integers, so codes of 2147483648 and above come first. Integers are printed as
// signed 32-bit values (the file keeps only the 32 bits), reals with the fewest digits that read
// back as the same value and always with a fraction or an exponent.
//
// What the file format cannot hold is an error rather than a silent change: integers outside
// -2147483648..4294967295, reals that are not finite, a NUL character where the reader would end
// the text (anywhere in its last 512-byte chunk), null inside an array, nesting deeper than the
// reader accepts; on output, strings that are not valid UTF-8.
//
// Errors name the file: "FILE:LINE:COLUMN: message" for JSON input (the line and column, both
// from 1, of the token at fault), "FILE: at /root/406/2: message" for a value of a project file
// (a JSON pointer into the JSON form).

#include "engine/base/Ref.h"

#include <string>
#include <string_view>

namespace vorlen {
class VLSObject;
}

namespace vorlen::tools {

class VltfJson {
public:
    // Pretty output indents by this many spaces; kCompact prints everything on one line.
    static constexpr int kIndent = 2;
    static constexpr int kCompact = -1;

    // The JSON form of a tree (any value object as the root) and its version, ended by a
    // newline. False with error set when a value has no JSON form; name is the file named in
    // the error.
    static bool treeToJson(const VLSObject* root, float version, const std::string& name,
                           std::string& json, std::string& error, int indent = kIndent);

    // The JSON form of project file bytes; name is the file named in errors. Bytes that hold no
    // root object are an error.
    static bool vltfToJson(std::string_view vltf, const std::string& name, std::string& json,
                           std::string& error);

    // Reads a project file and gives its JSON form. A file that cannot be opened, or that holds
    // no root object, is an error.
    static bool vltfFileToJson(const std::string& path, std::string& json, std::string& error);

    // Builds the tree of a JSON form. On success root holds it and version the version (1.0
    // when the JSON form has none). On failure root is null and error set.
    static bool jsonToTree(std::string_view json, const std::string& name,
                           engine::Ref<VLSObject>& root, float& version, std::string& error);

    // The project file bytes of a JSON form, exactly as the project file writer writes them.
    static bool jsonToVltf(std::string_view json, const std::string& name, std::string& vltf,
                           std::string& error);

    // Reads a JSON file and gives its project file bytes.
    static bool jsonFileToVltf(const std::string& path, std::string& vltf, std::string& error);

    // The bytes the project file writer gives for a tree and version.
    static bool writeVltf(VLSObject* root, float version, std::string& vltf);
};

} // namespace vorlen::tools
