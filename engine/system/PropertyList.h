#pragma once

// The engine's property-list reader: XML and binary property lists (told apart by their content)
// read into engine values.
//
// How property-list values appear:
//   dict    -> Dictionary (keys in file order; a repeated key keeps its first place and the last
//              value)
//   array   -> Array
//   string  -> String (UTF-8)
//   integer -> Number, kind Integer (the 64 stored bits read as a signed value)
//   real    -> Number, kind Real
//   true, false -> Number, kind Boolean
//   date    -> Number, kind Date (seconds since 1970-01-01 00:00:00 UTC)
//   data    -> Data (the decoded bytes)
//   uid (keyed archives) -> Number, kind Integer
// Numbers and booleans are never turned into text: a caller that expects a text checks the type.

#include <cstddef>
#include <string>

namespace vorlen::engine {

class Object;
class Dictionary;

class PropertyList {
public:
    // Reads the property list in the file (found through FileUtils' search paths). The root value
    // comes back autoreleased. On failure: null, the reason "<path>: <problem>" in *error when
    // error is given, and the same line in the log.
    static Object* readFile(const std::string& name, std::string* error = nullptr);

    // As readFile, for a file whose root must be a dictionary (another root is a failure).
    static Dictionary* readDictionaryFile(const std::string& name, std::string* error = nullptr);

    // Reads a property list held in memory; origin names it in the error text.
    static Object* readBytes(const unsigned char* data, std::size_t size, const std::string& origin,
                             std::string* error = nullptr);
};

} // namespace vorlen::engine
