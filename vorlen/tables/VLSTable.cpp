#include "vorlen/tables/VLSTable.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"
#include "engine/system/NumberParser.h"
#include "engine/system/PropertyList.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSTableColumn.h"
#include "vorlen/tables/VLSTableColumnDef.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableObserver.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

namespace vorlen {

namespace {

// Engine values of a seed file turned into value objects: texts stay texts, arrays arrays;
// anything else becomes null, which the row check refuses.
VLSObject* valueOf(engine::Object* object) {
    if (auto* text = dynamic_cast<engine::String*>(object))
        return VLSString::stringWithString(text->getString());
    return nullptr;
}

VLSArray* textsOf(engine::Array* array) {
    VLSArray* out = VLSArray::array();
    out->reserve(array->count());
    for (const auto& object : *array) {
        VLSObject* value = valueOf(object.get());
        // A hole keeps the positions: the row check names it.
        out->addObject(value ? value : VLSNumber::numberWithLong(0));
    }
    return out;
}

} // namespace

VLSTable::VLSTable(VLSCodeDictionary* properties) {
    if (properties)
        VLSTable::initWithProperties(properties);
}

VLSTable::~VLSTable() {
    commitWrites();
    engine::Director::shared().getScheduler().unschedule(this, &VLSTable::commitWrites);
    // Rows still held elsewhere lose their table.
    m_foundItems.clear();
    m_itemCache.removeAllCacheItems();
    m_observers.clear();
}

VLS_DEFINE_CLASS_NAME(VLSTable)

bool VLSTable::initWithProperties(VLSCodeDictionary* properties) {
    VLSResource::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* name = properties->stringFor(kPropertyTableName))
        m_tableName = name->getString();
    if (VLSNumber* shared = properties->numberFor(kPropertyShared))
        m_shared = shared->getBoolean();
    if (VLSArray* definitions = properties->arrayFor(kPropertyColumnDefs)) {
        m_columnDefs.clear();
        for (const auto& object : *definitions) {
            auto* dictionary = dynamic_cast<VLSCodeDictionary*>(object.get());
            if (!dictionary)
                continue;
            auto definition = std::make_unique<VLSTableColumnDef>(this);
            definition->initWithProperties(dictionary);
            m_columnDefs.push_back(std::move(definition));
        }
    }
    m_columnNames.clear();
    m_updateStatement.clear();
    m_selectRowStatement.clear();
    m_maxRowIdStatement.clear();
    m_selectAllStatement.clear();

    VLSResourceManager* manager = getResourceManager();
    if (!manager || !isGlobal())
        return true;
    if (!validDefinitions())
        return true;
    manager->addLoadingPhaseListener(this);
    manager->addTable(m_tableName, this);
    if (m_shared) {
        m_database = VLSPageController::sharedPageController()->getDBManager();
        m_fileDirectory = VLSPlatform::sharedPlatform()->getWritablePath();
    } else {
        m_database = manager->getProjectDatabase();
        m_fileDirectory = manager->getSaveDirectory();
    }
    if (!m_fileDirectory.empty() && m_fileDirectory.back() != '/')
        m_fileDirectory += '/';
    if (prepareDatabase())
        seedFromPropertyList();
    return true;
}

void VLSTable::attach(VLSDBManager* database, std::string fileDirectory) {
    m_database = database;
    m_fileDirectory = std::move(fileDirectory);
    if (!m_fileDirectory.empty() && m_fileDirectory.back() != '/')
        m_fileDirectory += '/';
    if (validDefinitions())
        prepareDatabase();
}

void VLSTable::detachDatabase() {
    commitWrites();
    m_database = nullptr;
}

std::string VLSTable::upperCase(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool VLSTable::validDefinitions() const {
    const char* origin =
        getResourceManager() ? getResourceManager()->getProjectId().c_str() : "table";
    if (m_tableName.empty()) {
        engine::log("%s: a table without a name gets no database", origin);
        return false;
    }
    if (m_tableName.find('\0') != std::string::npos) {
        engine::log("%s: the table name holds a NUL byte; the table gets no database", origin);
        return false;
    }
    if (m_columnDefs.size() > kVLSTableColumnsMax) {
        engine::log("%s: table \"%s\" has %zu columns, more than %zu; it gets no database", origin,
                    m_tableName.c_str(), m_columnDefs.size(), kVLSTableColumnsMax);
        return false;
    }
    std::set<std::string> seen{"ROWID", "DATE"};
    for (const auto& definition : m_columnDefs) {
        const std::string& name = definition->getName();
        if (name.empty() || name.find('\0') != std::string::npos ||
            !seen.insert(upperCase(name)).second) {
            engine::log("%s: table \"%s\" has a column named \"%s\" that is empty, holds a NUL "
                        "byte or repeats another; the table gets no database",
                        origin, m_tableName.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

bool VLSTable::prepareDatabase() {
    if (!m_database)
        return false;
    if (m_database->checkIfTableExists(m_tableName)) {
        addMissingColumns();
        return false;
    }
    std::vector<VLSDBManager::ColumnDef> columns;
    columns.push_back({"DATE", "LONG"});
    for (const auto& definition : m_columnDefs)
        columns.push_back({definition->getName(), definition->getSQLTypeString()});
    if (!m_database->createTableIfNot(m_tableName, columns)) {
        engine::log("table \"%s\": the SQL table cannot be created", m_tableName.c_str());
        return false;
    }
    return true;
}

void VLSTable::addMissingColumns() {
    // The names SQLite has for the table's columns (compared without regard to ASCII case, as
    // SQLite compares identifiers).
    class Names : public VLSDBManagerDelegate {
    public:
        void didFindItem(VLSDBManager* manager) override {
            const VLSDBManager::Row& row = manager->getSearchedValues();
            if (!row.empty() && row[0])
                names.insert(upperCase(*row[0]));
        }
        std::set<std::string> names;
    } stored;
    if (!m_database->searchSQLWithDelegate("SELECT name FROM pragma_table_info(?1);",
                                           {VLSDBManager::Value(m_tableName)}, &stored)) {
        engine::log("table \"%s\": its stored columns cannot be read", m_tableName.c_str());
        return;
    }
    // Decision: a column added to the project after its table was made would make every write
    // of the table fail (the statements name a column the SQL table lacks), so the row is
    // lost; the column is added, empty in the rows already there. A column the project no
    // longer declares stays in the database, unread and unwritten.
    for (const auto& definition : m_columnDefs) {
        if (stored.names.count(upperCase(definition->getName())))
            continue;
        std::string sql = "ALTER TABLE " + VLSDBManager::quoteIdentifier(m_tableName) +
                          " ADD COLUMN " + VLSDBManager::quoteIdentifier(definition->getName());
        const std::string type = definition->getSQLTypeString();
        if (!type.empty())
            sql += " " + type;
        if (m_database->execSQL(sql + ";"))
            engine::log("table \"%s\": column \"%s\" added", m_tableName.c_str(),
                        definition->getName().c_str());
        else
            engine::log("table \"%s\": column \"%s\" cannot be added", m_tableName.c_str(),
                        definition->getName().c_str());
    }
}

void VLSTable::seedFromPropertyList() {
    VLSResourceManager* manager = getResourceManager();
    if (!manager)
        return;
    std::string path;
    std::string reason;
    // A table name that cannot be a file name in the project directory has no seed file.
    if (!VLSResourceManager::isSafeRelativeName(m_tableName + ".plist") ||
        m_tableName.find('/') != std::string::npos ||
        !manager->resolveFilename(m_tableName + ".plist", path, reason))
        return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kVLSTableSeedFileMax) {
        engine::log("%s: the seed file is larger than %ju bytes; table \"%s\" is not seeded",
                    path.c_str(), kVLSTableSeedFileMax, m_tableName.c_str());
        return;
    }
    std::string readError;
    engine::Dictionary* root = engine::PropertyList::readDictionaryFile(path, &readError);
    if (!root) {
        engine::log("%s: the seed file cannot be read; table \"%s\" is not seeded", path.c_str(),
                    m_tableName.c_str());
        return;
    }
    constructDBWithProperties(root, path);
}

bool VLSTable::constructDBWithProperties(engine::Dictionary* properties,
                                         const std::string& origin) {
    if (!properties)
        return false;
    auto* columns = properties->objectForKeyAs<engine::Array>("COLUMNS");
    auto* rows = properties->objectForKeyAs<engine::Array>("ITEMS");
    auto refuse = [&](const std::string& reason) {
        engine::log("%s: %s; table \"%s\" is not seeded", origin.c_str(), reason.c_str(),
                    m_tableName.c_str());
        return false;
    };
    if (!columns || !rows)
        return refuse("\"COLUMNS\" and \"ITEMS\" must both be arrays");
    if (rows->count() > kVLSTableSeedRowsMax)
        return refuse("it has " + std::to_string(rows->count()) + " rows, more than " +
                      std::to_string(kVLSTableSeedRowsMax));
    VLSArray* names = textsOf(columns);
    for (std::size_t i = 0; i < columns->count(); ++i)
        if (!dynamic_cast<engine::String*>(columns->objectAtIndex(i)))
            return refuse("column name " + std::to_string(i + 1) + " is not a text");
    // Every row is checked before any is written: a bad row seeds nothing.
    std::vector<engine::Ref<VLSTableItem>> items;
    items.reserve(rows->count());
    std::set<std::int64_t> rowids;
    for (std::size_t i = 0; i < rows->count(); ++i) {
        auto* row = dynamic_cast<engine::Array*>(rows->objectAtIndex(i));
        if (!row)
            return refuse("item " + std::to_string(i + 1) + " is not an array");
        for (std::size_t v = 0; v < row->count(); ++v)
            if (!dynamic_cast<engine::String*>(row->objectAtIndex(v)))
                return refuse("item " + std::to_string(i + 1) + ": value " + std::to_string(v + 1) +
                              " is not a text");
        auto item = engine::adoptRef(new VLSTableItem(this));
        std::string reason;
        if (!item->setColumnValues(names, textsOf(row), reason))
            return refuse("item " + std::to_string(i + 1) + " " + reason);
        if (item->getRowId() != 0 && !rowids.insert(item->getRowId()).second)
            return refuse("item " + std::to_string(i + 1) + " repeats ROWID " +
                          std::to_string(item->getRowId()));
        items.push_back(std::move(item));
    }
    bool ok = true;
    for (const auto& item : items)
        ok = updateItem(item.get()) && ok;
    commitWrites();
    return ok;
}

VLSCodeDictionary* VLSTable::properties() {
    VLSCodeDictionary* dictionary = VLSResource::properties();
    if (!m_tableName.empty())
        dictionary->setObjectForKey(VLSString::stringWithString(m_tableName), kPropertyTableName);
    if (m_shared)
        dictionary->setObjectForKey(VLSNumber::numberWithBoolean(true), kPropertyShared);
    if (!m_columnDefs.empty()) {
        VLSArray* definitions = VLSArray::array();
        for (const auto& definition : m_columnDefs)
            definitions->addObject(definition->properties());
        dictionary->setObjectForKey(definitions, kPropertyColumnDefs);
    }
    return dictionary;
}

const std::string& VLSTable::getColumnNames() {
    if (m_columnNames.empty()) {
        m_columnNames = "ROWID,DATE";
        for (const auto& definition : m_columnDefs)
            m_columnNames += "," + VLSDBManager::quoteIdentifier(definition->getName());
    }
    return m_columnNames;
}

const std::string& VLSTable::updateStatement() {
    if (m_updateStatement.empty()) {
        const std::string table = VLSDBManager::quoteIdentifier(m_tableName);
        // One statement, the row inserted or, when it exists, updated: a failing write undoes
        // itself whole (two statements, an insert then an update, could leave the inserted row
        // without its cells). Columns the project no longer declares keep what they hold.
        std::string names = "ROWID,DATE";
        std::string values = "?1,?2";
        std::string updates = "DATE=excluded.DATE";
        for (std::size_t i = 0; i < m_columnDefs.size(); ++i) {
            const std::string column = VLSDBManager::quoteIdentifier(m_columnDefs[i]->getName());
            names += "," + column;
            values += ",?" + std::to_string(i + 3);
            updates += "," + column + "=excluded." + column;
        }
        m_updateStatement = "INSERT INTO " + table + "(" + names + ") VALUES(" + values +
                            ") ON CONFLICT(ROWID) DO UPDATE SET " + updates + ";";
    }
    return m_updateStatement;
}

VLSResource* VLSTable::getResource(std::uint32_t id) const {
    if (VLSSymbol* symbol = getParentSymbol()) {
        VLSResourceContainer* container = VLSResource::containerForSymbol(symbol);
        return container ? container->getResource(id) : nullptr;
    }
    VLSResourceManager* manager = getResourceManager();
    return manager ? manager->getResource(id) : nullptr;
}

bool VLSTable::searchItems(unsigned offset, unsigned count) {
    m_foundItems.clear();
    if (!m_database)
        return false;
    if (offset == 0 && count == 0) {
        if (m_selectAllStatement.empty())
            m_selectAllStatement = "SELECT " + getColumnNames() + " FROM " +
                                   VLSDBManager::quoteIdentifier(m_tableName) + ";";
        return m_database->searchSQLWithDelegate(m_selectAllStatement, {}, this, &m_selectAllSlot);
    }
    std::string sql =
        "SELECT " + getColumnNames() + " FROM " + VLSDBManager::quoteIdentifier(m_tableName);
    VLSDBManager::Values params;
    if (count != 0) {
        sql += " LIMIT ?1, ?2";
        params = {VLSDBManager::Value(static_cast<std::int64_t>(offset)),
                  VLSDBManager::Value(static_cast<std::int64_t>(count))};
    } else if (offset != 0) {
        sql += " LIMIT -1 OFFSET ?1";
        params = {VLSDBManager::Value(static_cast<std::int64_t>(offset))};
    }
    sql += ";";
    return m_database->searchSQLWithDelegate(sql, params, this);
}

VLSTableItem* VLSTable::searchItemAtRow(std::int64_t rowid) {
    if (VLSTableItem* cached = m_itemCache.getCachedItem(rowid))
        return cached;
    if (!m_database)
        return nullptr;
    m_foundItems.clear();
    if (m_selectRowStatement.empty())
        m_selectRowStatement = "SELECT " + getColumnNames() + " FROM " +
                               VLSDBManager::quoteIdentifier(m_tableName) + " WHERE ROWID=?1;";
    m_database->searchSQLWithDelegate(m_selectRowStatement, {VLSDBManager::Value(rowid)}, this,
                                      &m_selectRowSlot);
    return m_foundItems.empty() ? nullptr : m_foundItems.front().get();
}

bool VLSTable::searchAllItems() {
    searchItems(0, 0);
    return !m_foundItems.empty();
}

VLSTableColumnDef* VLSTable::getColumnDefForName(const std::string& name) const {
    for (const auto& definition : m_columnDefs)
        if (definition->getName() == name)
            return definition.get();
    return nullptr;
}

void VLSTable::didFindItem(VLSDBManager* manager) {
    // The table's own queries hand the row where SQLite holds it; a query run for the table by
    // others hands the row's texts.
    const bool columns = manager->columnCount() > 0;
    const VLSDBManager::Row& row = manager->getSearchedValues();
    std::int64_t rowid = 0;
    if (columns)
        rowid = VLSTableItem::integerColumn(*manager, 0);
    else if (!row.empty() && row[0])
        rowid = engine::NumberParser::parseLongLong(row[0]->c_str());
    // A cached row keeps its identity (observers and sprites may hold it); it takes the stored
    // values, which another table object of a shared table may have changed.
    engine::Ref<VLSTableItem> item = engine::retainRef(m_itemCache.getCachedItem(rowid));
    const bool cached = item != nullptr;
    if (!cached)
        item = engine::adoptRef(new VLSTableItem(this));
    if (columns)
        item->setColumnValues(*manager, rowid);
    else
        item->setColumnValues(row);
    if (!cached)
        m_itemCache.addItemsCache(item.get());
    m_foundItems.push_back(std::move(item));
}

std::int64_t VLSTable::nextRowId() {
    if (!m_database)
        return 0;
    if (m_maxRowIdStatement.empty())
        m_maxRowIdStatement =
            "SELECT MAX(ROWID) FROM " + VLSDBManager::quoteIdentifier(m_tableName) + ";";
    std::optional<std::int64_t> largest;
    if (!m_database->searchInteger(m_maxRowIdStatement, {}, largest, &m_maxRowIdSlot))
        return 0;
    return largest.value_or(0) + 1;
}

void VLSTable::beginFrameWrite() {
    if (m_database->isInTransaction())
        return;
    if (!m_database->execSQL("BEGIN IMMEDIATE"))
        return;
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    if (!scheduler.isScheduled(this, &VLSTable::commitWrites))
        scheduler.scheduleOnce(this, &VLSTable::commitWrites, 0.0f);
}

void VLSTable::commitWrites(float /*dt*/) {
    if (m_database && m_database->isInTransaction() && !m_database->execSQL("COMMIT"))
        engine::log("table \"%s\": the frame's writes could not be committed", m_tableName.c_str());
    // Committed (or never written): the deleted rows' files go now.
    for (const std::string& path : std::exchange(m_filesToDelete, {}))
        VLSUtil::sharedUtil()->deleteFile(path);
}

void VLSTable::deleteFileAfterCommit(const std::string& path) {
    if (m_database && m_database->isInTransaction())
        m_filesToDelete.push_back(path);
    else
        VLSUtil::sharedUtil()->deleteFile(path);
}

bool VLSTable::write(VLSTableItem* item) {
    if (!m_database)
        return false;
    beginFrameWrite();
    VLSDBManager::Values& params = m_writeParams;
    params.resize(item->getColumns().size() + 2);
    params[0] = item->getRowId();
    params[1] = item->getDate();
    std::size_t at = 2;
    for (const auto& column : item->getColumns()) {
        if (column)
            column->assignSQLValue(params[at]);
        else
            params[at] = std::monostate();
        ++at;
    }
    // Decision: a failed statement used to mark the database closed, and reopening it rolled
    // back the frame's whole transaction: rows other actions had written earlier in the frame
    // (already cached and shown) were lost. Each write is now one statement that a failure
    // undoes whole (never half a row) while the rest of the frame goes on and commits.
    return m_database->execSQLInTransaction(updateStatement(), params, &m_updateSlot);
}

bool VLSTable::updateItem(VLSTableItem* item) {
    if (!item || item->getTable() != this)
        return false;
    engine::Ref<VLSTableItem> hold = engine::retainRef(item);
    if (item->getRowId() == 0)
        item->setRowId(nextRowId());
    // Decision: a row id that could not be assigned (the query failed) is not written as row
    // 0, which no later read could find.
    const bool ok = item->getRowId() > 0 && write(item);
    if (!ok)
        engine::log("table \"%s\": row %lld could not be written", m_tableName.c_str(),
                    static_cast<long long>(item->getRowId()));
    if (item->getRowId() > 0) {
        m_itemCache.addItemsCache(item); // nothing changes when the row is cached already
        notifyUpdate(item);
    }
    return ok;
}

bool VLSTable::updateItem(std::int64_t rowid) {
    auto item = engine::adoptRef(new VLSTableItem(this, rowid));
    item->assignNodeValues();
    return updateItem(item.get());
}

bool VLSTable::updateColumn(std::int64_t rowid, const std::string& columnName) {
    VLSTableColumnDef* definition = getColumnDefForName(columnName);
    if (!definition) {
        engine::log("table \"%s\": no column \"%s\"; nothing is updated", m_tableName.c_str(),
                    columnName.c_str());
        return false;
    }
    if (!m_database)
        return false;
    VLSTableItem* cached = m_itemCache.getCachedItem(rowid);
    std::unique_ptr<VLSTableColumn> column = definition->newColumn(cached);
    if (!column)
        return false;
    // The new cell starts from the row's current value (a file cell keeps its file).
    if (VLSTableItem* row = cached ? cached : searchItemAtRow(rowid))
        if (VLSTableColumn* current = row->getColumnForName(columnName))
            column->initWithString(current->toString());
    definition->assignNodeValue(*column);
    beginFrameWrite();
    const bool ok = m_database->execSQLInTransaction(
        "UPDATE " + VLSDBManager::quoteIdentifier(m_tableName) + " SET " +
            VLSDBManager::quoteIdentifier(definition->getName()) + "=?2 WHERE ROWID=?1;",
        {VLSDBManager::Value(rowid), column->toSQLValue()});
    engine::Ref<VLSTableItem> item = engine::retainRef(m_itemCache.getCachedItem(rowid));
    if (item)
        item->replaceColumn(std::move(column));
    else
        item = engine::retainRef(searchItemAtRow(rowid));
    if (item)
        notifyUpdate(item.get());
    return ok;
}

void VLSTable::deleteItem(std::int64_t rowid) {
    if (engine::Ref<VLSTableItem> item = engine::retainRef(searchItemAtRow(rowid))) {
        beginFrameWrite();
        item->deleteFiles();
        m_itemCache.removeItemCache(rowid);
        m_database->execSQLInTransaction(
            "DELETE FROM " + VLSDBManager::quoteIdentifier(m_tableName) + " WHERE ROWID=?1;",
            {VLSDBManager::Value(rowid)});
    }
    notifyDelete(rowid);
}

void VLSTable::deleteAllItems() {
    if (!m_database)
        return;
    beginFrameWrite();
    // Windows of rows in row-id order, each starting after the last row of the one before: every
    // window is one index lookup, where skipping an offset would read the table again each time.
    // Only the rows there now are read (an observer adding rows cannot keep the walk going).
    const std::int64_t last = nextRowId() - 1;
    const std::string window = "SELECT " + getColumnNames() + " FROM " +
                               VLSDBManager::quoteIdentifier(m_tableName) +
                               " WHERE ROWID>?1 AND ROWID<=?3 ORDER BY ROWID LIMIT ?2;";
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        m_foundItems.clear();
        if (!m_database->searchSQLWithDelegate(
                window,
                {VLSDBManager::Value(after),
                 VLSDBManager::Value(static_cast<std::int64_t>(kVLSTableDeleteWindow)),
                 VLSDBManager::Value(last)},
                this))
            break;
        const std::vector<engine::Ref<VLSTableItem>> rows = std::exchange(m_foundItems, {});
        for (const auto& item : rows) {
            after = std::max(after, item->getRowId());
            item->deleteFiles();
            m_itemCache.removeItemCache(item->getRowId());
            notifyDelete(item->getRowId());
        }
        if (rows.size() < kVLSTableDeleteWindow)
            break;
    }
    m_database->execSQLInTransaction(
        "DELETE FROM " + VLSDBManager::quoteIdentifier(m_tableName) + ";", {});
}

VLSTable::ObserverList* VLSTable::getTableObservers(std::int64_t rowid, bool create) {
    const auto found = m_observers.find(rowid);
    if (found != m_observers.end())
        return found->second.get();
    if (!create)
        return nullptr;
    return m_observers.emplace(rowid, std::make_unique<ObserverList>()).first->second.get();
}

void VLSTable::addObserver(VLSTableObserver* observer, std::int64_t rowid) {
    if (!observer)
        return;
    ObserverList* list = getTableObservers(rowid, true);
    if (std::find(list->begin(), list->end(), observer) == list->end())
        list->push_back(observer);
}

void VLSTable::removeObserver(VLSTableObserver* observer, std::int64_t rowid) {
    ObserverList* list = getTableObservers(rowid, false);
    if (!list)
        return;
    const auto found = std::find(list->begin(), list->end(), observer);
    if (found == list->end())
        return;
    // While a delivery runs the entry is blanked, so the delivery's positions stay valid.
    if (m_delivering > 0) {
        *found = nullptr;
        m_observersRemoved = true;
    } else {
        list->erase(found);
    }
}

std::size_t VLSTable::getObserverCount(std::int64_t rowid) const {
    const auto found = m_observers.find(rowid);
    if (found == m_observers.end())
        return 0;
    return static_cast<std::size_t>(
        std::count_if(found->second->begin(), found->second->end(),
                      [](VLSTableObserver* observer) { return observer != nullptr; }));
}

void VLSTable::deliver(std::int64_t rowid, VLSTableItem* item, bool removed) {
    ++m_delivering;
    for (std::int64_t key : {std::int64_t{0}, rowid}) {
        ObserverList* list = getTableObservers(key, false);
        // Observers added during the delivery are not told about this change.
        const std::size_t count = list ? list->size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            VLSTableObserver* observer = (*list)[i];
            if (!observer)
                continue;
            if (removed)
                observer->didRemoveTableItem(rowid);
            else
                observer->didUpdateTableItem(item);
        }
        if (rowid == 0)
            break; // row 0's observers are told once
    }
    if (--m_delivering == 0 && m_observersRemoved) {
        m_observersRemoved = false;
        for (auto& [key, list] : m_observers)
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    }
}

void VLSTable::notifyUpdate(VLSTableItem* item) {
    if (!item)
        return;
    engine::Ref<VLSTableItem> hold = engine::retainRef(item);
    deliver(item->getRowId(), item, false);
}

void VLSTable::notifyDelete(std::int64_t rowid) {
    deliver(rowid, nullptr, true);
}

} // namespace vorlen
