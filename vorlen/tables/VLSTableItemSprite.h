#pragma once

// A sprite that shows the image of a table row's file cell and follows the row: a change of
// the row shows its image again, and without the row (or its image) the sprite shows its own
// image. The row is set by a variable binding (updateRowID); 0 until then.
//
// Scale mode (code 404), with rx and ry the graphic's size over the image's, per axis: 0 the
// image's own size; 1 (default) fit inside, or fill when the image is larger on both axes;
// 2 fill; any other value stretch to the graphic's size.
//
// Properties (after those of VLSSprite): 401 table name, 402 column name, 404 scale mode.
// Class code 1016.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableObserver.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTableItemSprite : public VLSSprite, public VLSTableObserver {
public:
    static constexpr std::uint32_t kPropertyTableName = 401;
    static constexpr std::uint32_t kPropertyColumnName = 402;
    static constexpr std::uint32_t kPropertyScaleMode = 404;

    explicit VLSTableItemSprite(VLSCodeDictionary* properties = nullptr);
    // Stops watching its row and lets go of the row's image.
    ~VLSTableItemSprite() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The row's image when there is one, else the plain sprite's node.
    engine::Node* createNode() override;

    void didUpdateTableItem(VLSTableItem* item) override;
    void didRemoveTableItem(std::int64_t rowid) override;
    // Watches the new row instead of the old one and shows it.
    virtual void updateRowID(std::int64_t rowid);
    // Takes the row's image holder again; null without the row, its column or a file.
    virtual VLSImageHolder* reloadTableImageHolder();
    virtual VLSImageHolder* getTableImageHolder() const { return m_tableImageHolder; }
    virtual void setTableImageHolder(VLSImageHolder* holder);

    VLSTable* getTable();
    std::int64_t getRowId() const { return m_rowId; }
    std::int32_t getScaleMode() const { return m_scaleMode; }
    const std::string& getTableName() const { return m_tableName; }
    const std::string& getColumnName() const { return m_columnName; }

    // The scales of an image of that size shown in a graphic of that size by the scale mode.
    static engine::Vec2 scaleFor(std::int32_t mode, const engine::Size& graphic,
                                 const engine::Size& image);

private:
    // Shows the holder's image (an empty sprite without a texture) in place of the current one.
    void resetSprite(VLSImageHolder* holder);

    std::string m_tableName;
    std::string m_columnName;
    std::int32_t m_scaleMode = 1;
    std::int64_t m_rowId = 0;
    // Held: a table that goes before its users (the manager releases its resources in order)
    // stays until they have stopped watching it.
    engine::Ref<VLSTable> m_table;
    bool m_observing = false;
    VLSImageHolder* m_tableImageHolder = nullptr;
};

} // namespace vorlen
