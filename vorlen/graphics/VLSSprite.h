#pragma once

// A leaf graphic that shows an image, or one frame of a sprite sheet, scaled to fill the
// graphic's size. The picture comes from a VLSImageHolder or VLSSpriteSheetHolder of the resource
// manager, found by id on first use and held through its use count.
//
// Node rule of every leaf: when the parent group's children share its node, the engine object
// (here the engine sprite) goes straight into the parent's node, carries the stored position,
// rotation and anchor itself and is this graphic's node; otherwise a plain node of its own holds
// the engine object at the origin with anchor (0, 0) and takes the graphic's transform.
//
// Properties (after those of VLSGraphic): 303 frame from parent (boolean), 304 image id (index),
// 305 frame index (integer).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class Node;
class Sprite;
} // namespace engine

class VLSCodeDictionary;
class VLSGraphicGroup;
class VLSImageHolder;
class VLSSpriteSheetHolder;

class VLSSprite : public VLSGraphic {
public:
    static constexpr std::uint32_t kPropertyFrameFromParent = 303;
    static constexpr std::uint32_t kPropertyImageId = 304;
    static constexpr std::uint32_t kPropertyFrameIndex = 305;

    explicit VLSSprite(VLSCodeDictionary* properties = nullptr);
    // Releases the engine sprite and lets go of the holder (its use count drops by one).
    ~VLSSprite() override;

    VLS_DECLARE_CLASS_NAME()
    // The graphic's codes, then 303, 304 and 305, each only when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic's replica, then frame from parent, image id and frame index.
    VLSResource* replicate(VLSResource* target) override;

    // Builds the node once (see the .cpp); the node, or null when sharing the parent's node
    // without a picture.
    engine::Node* createNode() override;
    // Nothing when sharing the parent's node (true), else the graphic's initNode.
    bool initNode() override;
    // The graphic's, then the engine sprite's opacity := accumulated opacity (low 8 bits).
    void updateAccOpacity() override;

    // The holder of the image id in the resource manager, looked up on the first call (when the
    // id is not kNoIndex), kept and its use count increased once. Null when there is no such
    // resource or it is not an image holder.
    virtual VLSImageHolder* getImageHolder();
    // With frame from parent: shows the sheet's frame at the parent group's current frame index,
    // unless there is no such frame or it is shown already.
    virtual void updateSpriteFrame();

    // The image holder as a sheet when frame from parent is set; else null.
    VLSSpriteSheetHolder* getSpriteSheetHolder();
    // Without a parent, the stored position; with a parent P: P's origin position plus the
    // stored position rotated by P's rotation and scaled by P's stored scale.
    engine::Vec2 getPositionInSymbol();

    engine::Sprite* getCCSprite() const { return m_sprite; }
    bool getFrameFromParent() const { return m_frameFromParent; }
    void setFrameFromParent(bool on) { m_frameFromParent = on; }
    std::uint32_t getImageId() const { return m_imageId; }
    void setImageId(std::uint32_t id) { m_imageId = id; }
    std::int32_t getFrameIndex() const { return m_frameIndex; }
    void setFrameIndex(std::int32_t index) { m_frameIndex = index; }

protected:
    // The parent as a group, or null.
    VLSGraphicGroup* getParentGroup();

    bool m_frameFromParent = false;
    std::uint32_t m_imageId = kNoIndex;
    std::int32_t m_frameIndex = 0;
    engine::Ref<engine::Sprite> m_sprite;
    VLSImageHolder* m_imageHolder = nullptr;
    bool m_imageHolderResolved = false;
};

} // namespace vorlen
