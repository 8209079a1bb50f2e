#pragma once

// A data table of the project: a named SQL table with typed columns (text, number, file) whose
// rows the player creates, updates, reads and deletes, kept in the shared database
// ("vorlen_share.db", all projects) or in the project's own, with the files of its file
// columns in its file directory (the writable path when shared, else the project's save
// directory). Rows read or written are cached by row id; observers watch one row or, under row
// 0, every row. A new table is seeded once from the project's property list
// table name + ".plist".
//
// SQL layout: the implicit ROWID, DATE LONG, then one column per definition named after it,
// TEXT for text and file columns and DOUBLE for numbers. A table made by an older version of
// the project gets the columns it lacks (empty in its rows); columns the project no longer
// declares stay in the database and are ignored. Every statement binds its values;
// the table's and columns' names are quoted identifiers.
//
// Writes of one frame go into one transaction, committed at the end of the frame (or when the
// table or its manager goes); stored files of deleted rows are removed only once the deletion
// is committed, so a crash never leaves a committed row without its file.
//
// Properties: 200 table name (text), 201 shared (boolean), 204 column definitions (an array of
// dictionaries, see VLSTableColumnDef). Class code 3007.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSDBManagerDelegate.h"
#include "vorlen/tables/VLSTableItemCache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

class VLSDBManager;
class VLSTableColumnDef;
class VLSTableItem;
class VLSTableObserver;

namespace engine {
class Dictionary;
}

class VLSTable : public VLSResource, public VLSDBManagerDelegate {
public:
    static constexpr std::uint32_t kPropertyTableName = 200;
    static constexpr std::uint32_t kPropertyShared = 201;
    static constexpr std::uint32_t kPropertyColumnDefs = 204;

    explicit VLSTable(VLSCodeDictionary* properties = nullptr);
    ~VLSTable() override;

    VLS_DECLARE_CLASS_NAME()

    // Reads 200, 201 and 204. A global table registers with its manager (its table registry
    // and its loading-phase listeners), takes its database and file directory, creates its SQL
    // table when it does not exist and seeds it from its property list. True; a table without a
    // name, or with a column whose name is empty or repeated, gets no database (a log line).
    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCodeDictionary* properties() override;

    // Seeds the table from a property list's root dictionary: "COLUMNS", an array of column
    // names, and "ITEMS", an array of rows, each an array of texts (an optional leading
    // "ROWID", an optional "DATE" "YYYY-MM-DD hh:mm:ss", then columns in the definitions'
    // order, any skipped). All or nothing: a malformed list seeds no row and logs where.
    // origin names the file in the log line.
    virtual bool constructDBWithProperties(engine::Dictionary* properties,
                                           const std::string& origin);
    // Reads the rows of that window (count 0: every row from the offset) into the found items.
    virtual bool searchItems(unsigned offset, unsigned count);
    // The row: the cached one, else read from the database; null when there is none.
    virtual VLSTableItem* searchItemAtRow(std::int64_t rowid);
    // Reads every row into the found items; true when there was one.
    virtual bool searchAllItems();
    virtual VLSTableColumnDef* getColumnDefForName(const std::string& name) const;
    // Writes the row (a row id of 0 takes the largest row id + 1), caches it and notifies.
    virtual bool updateItem(VLSTableItem* item);
    // A new row with that row id and computed values, written.
    virtual bool updateItem(std::int64_t rowid);
    // Recomputes one cell of a row from its column's expression and writes it.
    virtual bool updateColumn(std::int64_t rowid, const std::string& columnName);
    // Deletes the row and its stored files; observers are told even when there was no row.
    virtual void deleteItem(std::int64_t rowid);
    // Deletes every row (read in windows of kVLSTableDeleteWindow), telling observers per row.
    virtual void deleteAllItems();
    // Row 0: every row. Adding twice has no further effect.
    virtual void addObserver(VLSTableObserver* observer, std::int64_t rowid);
    virtual void removeObserver(VLSTableObserver* observer, std::int64_t rowid);
    // A result row of the table's queries: the row's item (the cached one, refreshed, or a new
    // one, cached), appended to the found items.
    void didFindItem(VLSDBManager* manager) override;
    // The table's own queries hand it their rows' columns as SQLite holds them.
    bool readsColumns() const override { return true; }

    // "ROWID,DATE" and the quoted column names, built once.
    const std::string& getColumnNames();
    // A resource of the table's container (the resource manager for a global table).
    VLSResource* getResource(std::uint32_t id) const;
    void notifyUpdate(VLSTableItem* item);
    void notifyDelete(std::int64_t rowid);
    // The largest row id + 1 (1 for an empty table); 0 when the query fails.
    std::int64_t nextRowId();
    // Commits the frame's writes and removes the files of committed deletions.
    void commitWrites(float dt = 0.0f);
    // Removes the file once the frame's writes are committed (at once when none are pending).
    void deleteFileAfterCommit(const std::string& path);

    const std::string& getTableName() const { return m_tableName; }
    bool isShared() const { return m_shared; }
    VLSDBManager* getDatabase() const { return m_database; }
    // Ends in "/" (or is empty when the table has no directory).
    const std::string& getFileDirectory() const { return m_fileDirectory; }
    const std::vector<std::unique_ptr<VLSTableColumnDef>>& getColumnDefs() const {
        return m_columnDefs;
    }
    const std::vector<engine::Ref<VLSTableItem>>& getFoundItems() const { return m_foundItems; }
    VLSTableItemCache& getItemCache() { return m_itemCache; }
    // How many observers watch that row (not counting row 0's for another row).
    std::size_t getObserverCount(std::int64_t rowid) const;

    // For tests and tools: the database and directory a table uses, without a manager; the SQL
    // table is created when it does not exist.
    void attach(VLSDBManager* database, std::string fileDirectory);
    // Commits and lets go of the database (its owner closes it); the table then writes nothing.
    void detachDatabase();

private:
    using ObserverList = std::vector<VLSTableObserver*>;
    ObserverList* getTableObservers(std::int64_t rowid, bool create);
    void deliver(std::int64_t rowid, VLSTableItem* item, bool removed);
    // Creates the SQL table when it does not exist (true: it was created, to be seeded); adds
    // the columns a table made by an older version of the project lacks.
    bool prepareDatabase();
    void addMissingColumns();
    // ASCII letters in upper case, the rest as it is.
    static std::string upperCase(std::string name);
    void seedFromPropertyList();
    bool validDefinitions() const;
    bool write(VLSTableItem* item);
    void beginFrameWrite();
    const std::string& updateStatement();

    std::string m_tableName;
    bool m_shared = false;
    VLSDBManager* m_database = nullptr;
    std::string m_fileDirectory;
    std::vector<std::unique_ptr<VLSTableColumnDef>> m_columnDefs;
    std::map<std::int64_t, std::unique_ptr<ObserverList>> m_observers;
    unsigned m_delivering = 0;
    bool m_observersRemoved = false;
    VLSTableItemCache m_itemCache;
    std::vector<engine::Ref<VLSTableItem>> m_foundItems;
    std::string m_columnNames;
    // Statements built once: the row's write, the read of one row, the largest row id.
    std::string m_updateStatement;
    std::string m_selectRowStatement;
    std::string m_maxRowIdStatement;
    std::string m_selectAllStatement;
    VLSDBManager::StatementSlot m_updateSlot;
    VLSDBManager::StatementSlot m_selectRowSlot;
    VLSDBManager::StatementSlot m_maxRowIdSlot;
    VLSDBManager::StatementSlot m_selectAllSlot;
    // The row's values of the last write, kept so a write allocates nothing for them.
    VLSDBManager::Values m_writeParams;
    bool m_commitScheduled = false;
    std::vector<std::string> m_filesToDelete;
};

} // namespace vorlen
