#pragma once

// A linker whose target lives inside the symbol shown by a symbol sprite of its container: the
// target action id names an action of that shown symbol, and message 2 interrupts that symbol's
// groups. Without the sprite nothing is sent.
//
// Properties (after those of VLSLinkerAction): 501 target sprite id (index).

#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSSymbolSprite;

class VLSSymbolLinkerAction : public VLSLinkerAction {
public:
    static constexpr std::uint32_t kPropertyTargetSpriteId = 501;

    explicit VLSSymbolLinkerAction(VLSCodeDictionary* properties = nullptr);
    ~VLSSymbolLinkerAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // When the condition holds and the sprite exists: sendLinkMessage(the sprite's symbol).
    void actionCall() override;
    // The action with the target id in the sprite's shown symbol, cached; none without sprite
    // or symbol.
    VLSAction* getTargetAction() override;

    // The container's resource with the target sprite id when it is a symbol sprite, cached.
    virtual VLSSymbolSprite* getTargetSprite();

    std::uint32_t getTargetSpriteId() const { return m_targetSpriteId; }
    void setTargetSpriteId(std::uint32_t id) {
        m_targetSpriteId = id;
        m_targetSpriteCache = nullptr;
        m_targetCache = nullptr;
    }

private:
    std::uint32_t m_targetSpriteId = kNoIndex;
    VLSSymbolSprite* m_targetSpriteCache = nullptr;
};

} // namespace vorlen
