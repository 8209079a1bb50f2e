#pragma once

// Receiver of a table's row changes. A table tells the observers of row 0 (every row) and then
// those of the changed row; observers are not owned and remove themselves before they go.

#include <cstdint>

namespace vorlen {

class VLSTableItem;

class VLSTableObserver {
public:
    virtual ~VLSTableObserver() = default;

    // The row was written (inserted or updated); the item is the table's cached row.
    virtual void didUpdateTableItem(VLSTableItem* item) = 0;
    // The row was deleted (also told when no such row existed).
    virtual void didRemoveTableItem(std::int64_t rowid) = 0;
};

} // namespace vorlen
