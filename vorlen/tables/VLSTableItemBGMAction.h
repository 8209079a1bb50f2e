#pragma once

// A background-music action whose music is the sound file of a table row: it watches its row
// and takes the row's sound again whenever the row changes or goes. Operation 0 plays the
// row's sound (the action's own audio when the row has none), 8 starts a voice recording, 9
// stops it and stores it as a new row of the table; the others are the plain music action's.
//
// Properties (after those of VLSBGMAction): 501 table name, 502 column name, 503 fixed row id,
// 504 row-id expression node. Class code 2062.

#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableObserver.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTableItemBGMAction : public VLSBGMAction, public VLSTableObserver {
public:
    static constexpr std::uint32_t kPropertyTableName = 501;
    static constexpr std::uint32_t kPropertyColumnName = 502;
    static constexpr std::uint32_t kPropertyFixedRowId = 503;
    static constexpr std::uint32_t kPropertyRowIdExpression = 504;

    explicit VLSTableItemBGMAction(VLSCodeDictionary* properties = nullptr);
    // Stops watching its row and lets go of the row's sound.
    ~VLSTableItemBGMAction() override;

    VLS_DECLARE_CLASS_NAME()
    // The music action's codes, then 501 to 504; registers for the end of loading.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Watches its row and takes its sound.
    void didFinishLoadingPhase() override;
    void actionCall() override;
    void _interrupt() override;

    void didUpdateTableItem(VLSTableItem* item) override;
    void didRemoveTableItem(std::int64_t rowid) override;
    // Stops what it plays and takes the row's sound again (none without the row or column).
    virtual void reloadTableAudioHolder();
    virtual VLSAudioHolder* getTableItemAudioHolder() const { return m_tableAudioHolder; }
    virtual void setTableItemAudioHolder(VLSAudioHolder* holder);

    VLSTable* getTable();
    std::int64_t getEvaluatedRowID() const;

private:
    void playTableMusic();

    std::string m_tableName;
    std::string m_columnName;
    std::int64_t m_fixedRowId = 0;
    std::uint32_t m_rowIdExpressionId = kNoIndex;
    // Held: a table that goes before its users (the manager releases its resources in order)
    // stays until they have stopped watching it.
    engine::Ref<VLSTable> m_table;
    bool m_observing = false;
    VLSAudioHolder* m_tableAudioHolder = nullptr;
};

} // namespace vorlen
