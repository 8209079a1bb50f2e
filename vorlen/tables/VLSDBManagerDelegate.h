#pragma once

// Receiver of the rows of a query run by a database manager.

namespace vorlen {

class VLSDBManager;

class VLSDBManagerDelegate {
public:
    virtual ~VLSDBManagerDelegate() = default;

    // Called once per result row while a query runs; the row's column values are in
    // manager->getSearchedValues() during the call. The delegate may run further statements
    // on the same manager; those replace the searched values.
    virtual void didFindItem(VLSDBManager* manager) = 0;

    // True for a delegate that reads each row through the manager's column accessors
    // (columnInteger, columnText, ...) during didFindItem: the manager then copies no texts into
    // the searched values, which stay empty.
    virtual bool readsColumns() const { return false; }
};

} // namespace vorlen
