/*
 * Turns property-list bytes into engine objects. readDictionaryFile builds on readFile, which
 * locates and loads the file and hands its bytes to readBytes. There libplist parses them into a
 * node tree, and convert walks that tree recursively, copying values into new objects. A failure
 * during the walk travels up as text in a shared error string, and fail() then logs it and reports
 * it to the caller.
 */
#include "engine/system/PropertyList.h"

#include "engine/base/Array.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Data.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Limits.h"
#include "engine/base/Number.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <plist/plist.h>

namespace vorlen::engine {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr double kDateEpochOffset = 978307200.0;

// The array also holds a terminator, so comparisons use sizeof minus one, which is 8 bytes.
constexpr char kBinaryMagic[] = "bplist00";

// Freeing the root node frees the whole tree below it, so only the root gets an owner.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Converts a node into a new engine value; null for a node that has no engine form, with *error
// set when the cause is a failure rather than a skip.
Ref<Object> convert(plist_t node, int depth, std::string& error);

Ref<Object> convertArray(plist_t node, int depth, std::string& error) {
    Ref<Array> array = adoptRef(new Array());
    plist_array_iter iter = nullptr;
    // The iterator is allocated by libplist and must be released with free on each way out. The
    // items it yields still belong to the tree and must not be freed.
    plist_array_new_iter(node, &iter);
    while (iter) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        // The end shows as a null item, not as a null iterator; the loop condition only covers an
        // iterator that was not created.
        if (!item)
            break;
        Ref<Object> value = convert(item, depth + 1, error);
        // The error text is tested rather than the value, because a null value alone means a node
        // without an engine form. On failure the partly filled array is dropped.
        if (!error.empty()) {
            std::free(iter);
            return nullptr;
        }
        array->addObject(value);
    }
    std::free(iter);
    return array;
}

Ref<Object> convertDictionary(plist_t node, int depth, std::string& error) {
    Ref<Dictionary> dictionary = adoptRef(new Dictionary());
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    while (iter) {
        char* key = nullptr;
        plist_t item = nullptr;
        // Each call allocates a new copy of the key, which has to be freed on every path, while
        // the item remains the tree's.
        plist_dict_next_item(node, iter, &key, &item);
        if (!item) {
            std::free(key);
            break;
        }
        Ref<Object> value = convert(item, depth + 1, error);
        if (!error.empty()) {
            std::free(key);
            std::free(iter);
            return nullptr;
        }
        // An entry whose value has no engine form is left out, and the remaining entries are still
        // read.
        if (value && key) {
            // A repeated key keeps its first place and takes the later value.
            dictionary->setObject(value, key);
        }
        std::free(key);
    }
    std::free(iter);
    return dictionary;
}

Ref<Object> convert(plist_t node, int depth, std::string& error) {
    // The root has depth 0 and each container passes depth + 1 to its children, so a value at
    // exactly kPropertyListDepthMax still converts and one level deeper fails. This bounds the
    // recursion through convertArray and convertDictionary.
    if (depth > static_cast<int>(kPropertyListDepthMax)) {
        error = "nested deeper than " + std::to_string(kPropertyListDepthMax) + " levels";
        return nullptr;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return adoptRef<Object>(new Number(value != 0));
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The 64 bits are taken over as signed, so a negative integer comes out right:
        // 0xFFFFFFFFFFFFFFFF becomes -1.
        return adoptRef<Object>(new Number(static_cast<std::int64_t>(value)));
    }
    // A UID becomes an ordinary integer, so the result no longer shows which of the two kinds the
    // file held.
    case PLIST_UID: {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return adoptRef<Object>(new Number(static_cast<std::int64_t>(value)));
    }
    case PLIST_REAL: {
        double value = 0.0;
        plist_get_real_val(node, &value);
        return adoptRef<Object>(new Number(value));
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        // The pointer refers to text inside the node, so it is copied before the tree is freed.
        // Using the given length keeps zero bytes within the text.
        const char* text = plist_get_string_ptr(node, &length);
        return adoptRef<Object>(
            new String(text ? std::string(text, static_cast<std::size_t>(length)) : std::string()));
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        // libplist counts from 2001, so the offset moves the date to the 1970 epoch: 86400 seconds
        // and 500000 microseconds give 978307200 + 86400 + 0.5 = 978393600.5.
        plist_get_date_val(node, &seconds, &microseconds);
        return retainRef<Object>(
            Number::createDate(kDateEpochOffset + seconds + microseconds / 1e6));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const unsigned char*>(bytes);
        // The bytes are copied because they belong to the node. The range is formed only for a
        // non-null pointer with a length above zero.
        return adoptRef<Object>(new Data(bytes && length
                                             ? std::vector<unsigned char>(begin, begin + length)
                                             : std::vector<unsigned char>()));
    }
    case PLIST_ARRAY:
        return convertArray(node, depth, error);
    case PLIST_DICT:
        return convertDictionary(node, depth, error);
    // These leave the error text empty, so a container does not treat them as a failure; as the
    // root they make readBytes report an error.
    case PLIST_KEY:
    case PLIST_NONE:
        break;
    }
    return nullptr;
}

// Returns null so that a caller can report and leave in one statement. The caller's error string
// is written only here, so after a success it still holds whatever it held before.
Object* fail(const std::string& origin, const std::string& problem, std::string* error) {
    const std::string line = origin + ": " + problem;
    log("property list %s", line.c_str());
    if (error)
        *error = line;
    return nullptr;
}

} // namespace

Object* PropertyList::readBytes(const unsigned char* data, std::size_t size,
                                const std::string& origin, std::string* error) {
    if (!data || size == 0)
        return fail(origin, "empty file", error);
    // The parsers take a 32-bit length, and the casts below would silently cut a larger size.
    if (size > UINT32_MAX)
        return fail(origin, "too large", error);
    // The size test comes first so that memcmp stays within the data. Anything that does not start
    // with the magic goes to the XML parser.
    const bool binary = size >= sizeof kBinaryMagic - 1 &&
                        std::memcmp(data, kBinaryMagic, sizeof kBinaryMagic - 1) == 0;
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size),
                       &root);
    else
        plist_from_xml(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size),
                       &root);
    // From here on each return frees the node tree, which is possible because the converted
    // objects hold copies.
    PlistPtr owner(root);
    if (!root)
        return fail(origin,
                    binary ? "not a well-formed binary property list"
                           : "not a well-formed XML property list",
                    error);
    std::string problem;
    Ref<Object> value = convert(root, 0, problem);
    // Checked before the null test, since a failed conversion is null as well and its specific
    // reason would be lost.
    if (!problem.empty())
        return fail(origin, problem, error);
    if (!value)
        return fail(origin, "the root is not a property-list value", error);
    return autoreleased(value.detach());
}

Object* PropertyList::readFile(const std::string& name, std::string* error) {
    const FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty())
        return fail(name, "no such file", error);
    const FileData data = files.getFileData(path);
    // An unreadable file, an empty one and one above kFileReadMax all arrive as empty data, hence
    // the combined message.
    if (data.empty())
        return fail(path, "cannot be read or is empty", error);
    return readBytes(data.data(), data.size(), path, error);
}

Dictionary* PropertyList::readDictionaryFile(const std::string& name, std::string* error) {
    Object* root = readFile(name, error);
    // readFile has already logged the problem and filled in the error, so null is just passed on.
    if (!root)
        return nullptr;
    auto* dictionary = dynamic_cast<Dictionary*>(root);
    if (!dictionary) {
        // The name is resolved again so that the message starts with the full path, as the errors
        // from readBytes do.
        fail(FileUtils::shared().fullPathForFilename(name), "the root is not a dictionary", error);
        return nullptr;
    }
    return dictionary;
}

} // namespace vorlen::engine
