#include "vorlen/core/VLSCodeDictionary.h"

#include <algorithm>

namespace vorlen {

template class VLSDictionary<std::uint32_t>;

VLSCodeDictionary* VLSCodeDictionary::dictionary() {
    return static_cast<VLSCodeDictionary*>((new VLSCodeDictionary())->autorelease());
}

VLSCodeDictionary::KeyValueList VLSCodeDictionary::createSortedKeyValues() const {
    const auto& all = entries();
    KeyValueList list(all.begin(), all.end());
    // The entries are in unsigned key order; in signed order the keys of 0x80000000 and above
    // come first, so rotate them to the front (each half keeps its order).
    auto firstHigh = std::partition_point(
        list.begin(), list.end(), [](const KeyValue& kv) { return kv.first < 0x80000000u; });
    std::rotate(list.begin(), firstHigh, list.end());
    return list;
}

} // namespace vorlen
