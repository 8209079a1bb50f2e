#pragma once

// One frame of a sprite sheet as the project names it: a number (202, not used by the player),
// a name (201) and the frame key (203), the frame's name in the sheet's property list. Once the
// sheet is loaded it holds the engine's sprite frame of that key (null when the list has none).

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class SpriteFrame;
}

class VLSCodeDictionary;
class VLSSpriteSheetHolder;

class VLSSpriteFrame {
public:
    static constexpr std::uint32_t kPropertyName = 201;
    static constexpr std::uint32_t kPropertyNumber = 202;
    static constexpr std::uint32_t kPropertyFrameKey = 203;

    // Reads 201, 202 and 203, each when present; properties may be null.
    VLSSpriteFrame(VLSCodeDictionary* properties, VLSSpriteSheetHolder* sheet);
    VLSSpriteFrame(const VLSSpriteFrame&) = delete;
    VLSSpriteFrame& operator=(const VLSSpriteFrame&) = delete;
    virtual ~VLSSpriteFrame();

    std::uint32_t getNumber() const { return m_number; }
    const std::string& getName() const { return m_name; }
    const std::string& getFrameKey() const { return m_frameKey; }
    VLSSpriteSheetHolder* getSheet() const { return m_sheet; }

    // The engine frame, null until the sheet is loaded or when the key is not in the list.
    engine::SpriteFrame* getCCSpriteFrame() const { return m_frame; }
    // Decision: the frame is retained while it is held, so a frame that the engine's cache drops
    // (another sheet taking over its name) never leaves a dangling pointer here. Null forgets.
    void setCCSpriteFrame(engine::SpriteFrame* frame);

private:
    std::uint32_t m_number = 0;
    std::string m_name;
    std::string m_frameKey;
    VLSSpriteSheetHolder* m_sheet = nullptr;
    engine::Ref<engine::SpriteFrame> m_frame;
};

} // namespace vorlen
