#pragma once

// A symbol sprite that shows a symbol of another project: the symbol is made with the
// sub-project's resource manager, which this sprite's manager loads and keeps.
//
// Property (after those of VLSSymbolSprite): 401 sub-project name (the project id).

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSSymbolSprite.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCodeDictionary;
class VLSResourceManager;
class VLSSymbol;

class VLSSubProjectSprite : public VLSSymbolSprite {
public:
    static constexpr std::uint32_t kPropertySubProjectName = 401;

    explicit VLSSubProjectSprite(VLSCodeDictionary* properties = nullptr);
    ~VLSSubProjectSprite() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The symbol sprite's replica, then the sub-project name.
    VLSResource* replicate(VLSResource* target) override;

    // On first use: the sub-project's manager from this sprite's manager
    // (getSubResourceManager), kept without a reference (the manager owns it), then the symbol
    // made with it. Null when the sub-project or its symbol cannot be loaded.
    VLSSymbol* getSymbol() override;

    const std::string& getSubProjectName() const { return m_subProjectName; }
    void setSubProjectName(std::string name) { m_subProjectName = std::move(name); }
    VLSResourceManager* getSubResourceManager() const { return m_subResourceManager; }

protected:
    std::string m_subProjectName;
    VLSResourceManager* m_subResourceManager = nullptr;
};

} // namespace vorlen
