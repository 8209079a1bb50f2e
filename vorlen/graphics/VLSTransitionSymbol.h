#pragma once

// A symbol kept for projects that hold an old-page and a new-page container: two children whose
// first children are the containers of the outgoing and the incoming page. The project file
// does not store the two positions; they are set through the setters and default to none.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTransitionSymbol : public VLSSymbol {
public:
    explicit VLSTransitionSymbol(VLSCodeDictionary* properties = nullptr);
    ~VLSTransitionSymbol() override;

    VLS_DECLARE_CLASS_NAME()

    // The first child of the child at that position of the children array; none when the
    // position is none or outside the array, or that child has no children.
    VLSGraphic* getOldPageContainer();
    VLSGraphic* getNewPageContainer();

    std::uint32_t getOldPageContainerIndex() const { return m_oldPageContainerIndex; }
    void setOldPageContainerIndex(std::uint32_t index) { m_oldPageContainerIndex = index; }
    std::uint32_t getNewPageContainerIndex() const { return m_newPageContainerIndex; }
    void setNewPageContainerIndex(std::uint32_t index) { m_newPageContainerIndex = index; }

private:
    VLSGraphic* containerAt(std::uint32_t position);

    std::uint32_t m_oldPageContainerIndex = kNoIndex;
    std::uint32_t m_newPageContainerIndex = kNoIndex;
};

} // namespace vorlen
