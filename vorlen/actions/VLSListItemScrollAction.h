#pragma once

// An instant call that scrolls a list to one of its items (gotoItem). The target graphic is the
// list symbol (the container symbol by default); a symbol sprite showing a list, or a group
// whose one child is such a sprite, stands for that list.
//
// Properties (after those of VLSInstantCallAction): 401 item index (counted from 0).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSListSymbol;

class VLSListItemScrollAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyItemIndex = 401;

    explicit VLSListItemScrollAction(VLSCodeDictionary* properties = nullptr);
    ~VLSListItemScrollAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The list's gotoItem(item index); one log line when the target is not a list.
    void actionCall() override;

    // The list the target graphic stands for, or null.
    VLSListSymbol* getTargetList();

    std::uint32_t getItemIndex() const { return m_itemIndex; }
    void setItemIndex(std::uint32_t index) { m_itemIndex = index; }

private:
    std::uint32_t m_itemIndex = 0;
};

} // namespace vorlen
