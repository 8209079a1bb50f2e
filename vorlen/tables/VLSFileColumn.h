#pragma once

// A file cell. Its text says where the file is: "0" + a file name shipped with the project (a
// preset file, in the project directory), or "1" + an extension (possibly empty) for a file
// the table stored itself, in the table's file directory under the name
// table name + "_" + column name + "_DBF" + row id [+ "." + extension].
//
// The names come from the project (table and column names, preset file names) and from
// imports (extensions): a path that would leave its directory (a "/" in the stored file's
// name, an absolute or climbing preset name, a NUL byte) is refused with a log line and the
// column has no file.

#include "engine/base/Ref.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/tables/VLSStringColumn.h"

namespace vorlen {

class VLSFileColumn : public VLSStringColumn {
public:
    using VLSStringColumn::VLSStringColumn;
    ~VLSFileColumn() override;

    // A new text drops the holders made for the previous file.
    void initWithString(const std::string& text) override;
    void initWithColumn(const VLSDBManager& row, int column) override;
    std::int32_t getColumnType() const override;

    // The file's path; false (path empty) when there is no file name or it is refused.
    virtual bool getFilePath(std::string& path) const;
    // Deletes the stored file (never a preset file); the table defers it to the end of the
    // frame's transaction.
    virtual void deleteFile();
    // A holder of the file, made on first use and kept; null when the column has no path.
    virtual VLSImageHolder* getImageHolder();
    virtual VLSAudioHolder* getAudioHolder();

    bool isPresetFile() const;
    void setValueWithPresetAndExt(bool preset, const std::string& text);
    static std::string getDBValueWithPresetAndExt(bool preset, const std::string& text);

private:
    void dropHolders();

    engine::Ref<VLSImageHolder> m_imageHolder;
    engine::Ref<VLSAudioHolder> m_audioHolder;
};

} // namespace vorlen
