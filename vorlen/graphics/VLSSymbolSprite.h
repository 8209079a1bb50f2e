#pragma once

// A leaf graphic that shows a whole symbol inside the page: the symbol of that name, fitted so
// that its area (pixels of the symbol) fills the sprite. A shared symbol exists once per project:
// it stays registered with the resource manager and moves to whichever sprite built its node
// last, keeping its state unless reset shared symbol is set.
//
// Properties (after those of VLSGraphic): 301 symbol name, 302 symbol area (rect, pixels),
// 303 reset shared symbol (boolean).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSTouch.h"

#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class Node;
}

class VLSCodeDictionary;
class VLSResourceManager;
class VLSSymbol;

class VLSSymbolSprite : public VLSGraphic {
public:
    static constexpr std::uint32_t kPropertySymbolName = 301;
    static constexpr std::uint32_t kPropertySymbolArea = 302;
    static constexpr std::uint32_t kPropertyResetSharedSymbol = 303;

    explicit VLSSymbolSprite(VLSCodeDictionary* properties = nullptr);
    // Clears the symbol's parent link, then releases the symbol.
    ~VLSSymbolSprite() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic's replica, then symbol name, area and reset flag (the symbol is made anew).
    VLSResource* replicate(VLSResource* target) override;

    // The symbol's root node in the container (see the .cpp).
    engine::Node* createNode() override;
    // False without a symbol; false, doing nothing, for a shared symbol without reset shared
    // symbol; else the graphic's initNode (when not sharing the parent's node), then the
    // symbol's.
    bool initNode() override;
    // The graphic's, then the symbol's, so the symbol's opacity follows this sprite.
    void updateAccOpacity() override;

    // The symbol, made with this sprite's resource manager on first use; null when it cannot
    // be made.
    virtual VLSSymbol* getSymbol();
    // Takes the shared symbol of that name from the manager, or a new one from the symbol's
    // file, makes this sprite its parent and fits it into the sprite. Null when neither exists.
    virtual VLSSymbol* createSymbolWithResourceManager(VLSResourceManager* manager);
    // The symbol when it exists, without making it.
    VLSSymbol* getSymbolIfAny() const { return m_symbol; }

    // A touch inside the shown symbol; handled by the touch dispatch of symbols (false here).
    virtual bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point);

    const std::string& getSymbolName() const { return m_symbolName; }
    void setSymbolName(std::string name) { m_symbolName = std::move(name); }
    const engine::Rect& getSymbolArea() const { return m_symbolArea; }
    void setSymbolArea(const engine::Rect& area) { m_symbolArea = area; }
    bool getResetSharedSymbol() const { return m_resetSharedSymbol; }
    void setResetSharedSymbol(bool on) { m_resetSharedSymbol = on; }

protected:
    // Step 4 of making the symbol: anchor, transparent layer, stored position and scale.
    void fitSymbol(VLSSymbol* symbol);
    // True (logged) when the symbol of this sprite's name in that manager, or the shared symbol
    // when not null, already contains this sprite, or the symbols are nested too deep.
    bool showsAnAncestor(VLSResourceManager* manager, VLSSymbol* shared);

    std::string m_symbolName;
    engine::Rect m_symbolArea;
    bool m_resetSharedSymbol = false;
    engine::Ref<VLSSymbol> m_symbol;
    // Making the symbol failed once (logged); it is not tried again.
    bool m_symbolFailed = false;
};

} // namespace vorlen
