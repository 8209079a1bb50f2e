/*
 * Turns the text of a table cell into a file path and, on demand, into image and audio holders for
 * that file. The first character picks the kind: after "0" comes the name of a preset file that
 * the resource manager resolves, after "1" the extension of a file in the table's own directory.
 * Both holder getters go through getFilePath and keep what they create until the text changes or
 * the file is deleted.
 */
#include "vorlen/tables/VLSFileColumn.h"

#include "engine/system/Log.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableColumnDef.h"
#include "vorlen/tables/VLSTableItem.h"

namespace vorlen {

namespace {

// A stored file's own name: no directory separator, no NUL, not a name that means a
// directory.
bool isPlainFileName(const std::string& name) {
    // The length 3 is given explicitly because the set itself contains a NUL; built from the bare
    // literal it would end before that character, and names with an embedded NUL would pass.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

VLSFileColumn::~VLSFileColumn() {
    dropHolders();
}

void VLSFileColumn::dropHolders() {
    m_imageHolder = nullptr;
    m_audioHolder = nullptr;
}

void VLSFileColumn::initWithString(const std::string& text) {
    if (text != m_text)
        dropHolders();
    m_text = text;
}

void VLSFileColumn::initWithColumn(const VLSDBManager& row, int column) {
    // The view is valid only while the delegate is being handed the row, so the text is copied
    // into m_text below.
    const std::string_view text = row.columnText(column);
    if (text != m_text)
        dropHolders();
    m_text.assign(text);
}

std::int32_t VLSFileColumn::getColumnType() const {
    return VLSTableColumnDef::kTypeFile;
}

bool VLSFileColumn::isPresetFile() const {
    return !m_text.empty() && m_text[0] == '0';
}

// A preset "a.png" becomes "0a.png"; a stored file with extension "png" becomes "1png", without
// the dot, which getFilePath adds.
std::string VLSFileColumn::getDBValueWithPresetAndExt(bool preset, const std::string& text) {
    return (preset ? "0" : "1") + text;
}

void VLSFileColumn::setValueWithPresetAndExt(bool preset, const std::string& text) {
    initWithString(getDBValueWithPresetAndExt(preset, text));
}

bool VLSFileColumn::getFilePath(std::string& path) const {
    path.clear();
    VLSTableItem* item = getItem();
    VLSTable* table = item ? item->getTable() : nullptr;
    if (!table || m_text.empty())
        return false;
    // Needs the empty check above, since substr(1) throws on an empty string.
    const std::string rest = m_text.substr(1);
    if (isPresetFile()) {
        VLSResourceManager* manager = table->getResourceManager();
        if (!manager || rest.empty())
            return false;
        std::string reason;
        if (!manager->resolveFilename(rest, path, reason)) {
            engine::log("table \"%s\": the preset file \"%s\" is refused: %s",
                        table->getTableName().c_str(), rest.c_str(), reason.c_str());
            path.clear();
            return false;
        }
        return true;
    }
    if (m_text[0] != '1')
        return false;
    // Decision: the stored file's name is made of project names and an imported extension; a
    // name that would reach outside the table's file directory is refused.
    std::string name = table->getTableName() + "_" + getDefinition()->getName() + "_DBF" +
                       std::to_string(item->getRowId());
    // Table "Users", column "Photo", row 7 and text "1png" give "Users_Photo_DBF7.png"; the text
    // "1" alone gives the name without an extension.
    if (!rest.empty())
        name += "." + rest;
    if (!isPlainFileName(name)) {
        engine::log("table \"%s\": the file name of column \"%s\" would leave the table's "
                    "file directory; the row has no file",
                    table->getTableName().c_str(), getDefinition()->getName().c_str());
        return false;
    }
    // No separator is inserted, so getFileDirectory must end with one.
    path = table->getFileDirectory() + name;
    return true;
}

void VLSFileColumn::deleteFile() {
    if (isPresetFile())
        return;
    std::string path;
    VLSTableItem* item = getItem();
    if (!item || !item->getTable() || !getFilePath(path))
        return;
    // The cell's text stays as it is, so a later holder getter would build a new holder for the
    // same path.
    dropHolders();
    item->getTable()->deleteFileAfterCommit(path);
}

VLSImageHolder* VLSFileColumn::getImageHolder() {
    if (!m_imageHolder) {
        std::string path;
        if (!getFilePath(path))
            return nullptr;
        m_imageHolder = engine::adoptRef(new VLSImageHolder());
        // getFilePath succeeds only with an item and a table, so neither needs a check here. The
        // column keeps its reference, and the raw pointer returned is covered by it only until
        // dropHolders.
        m_imageHolder->setResourceManager(getItem()->getTable()->getResourceManager());
        m_imageHolder->setRuntimeFullPath(path.c_str());
    }
    return m_imageHolder.get();
}

VLSAudioHolder* VLSFileColumn::getAudioHolder() {
    if (!m_audioHolder) {
        std::string path;
        if (!getFilePath(path))
            return nullptr;
        m_audioHolder = engine::adoptRef(new VLSAudioHolder());
        m_audioHolder->setResourceManager(getItem()->getTable()->getResourceManager());
        m_audioHolder->setRuntimeFullPath(path.c_str());
    }
    return m_audioHolder.get();
}

} // namespace vorlen
