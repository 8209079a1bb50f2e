#include "vorlen/graphics/VLSSprite.h"

#include "engine/base/Affine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"

namespace vorlen {

namespace {

// target / source, or 1 when the source has no extent in that direction (an empty sprite keeps
// its scale rather than becoming infinite).
float fillScale(float target, float source) {
    return source != 0.0f ? target / source : 1.0f;
}

} // namespace

VLSSprite::VLSSprite(VLSCodeDictionary* properties) : VLSGraphic(nullptr) {
    if (properties)
        VLSSprite::initWithProperties(properties);
}

VLSSprite::~VLSSprite() {
    if (m_imageHolder)
        m_imageHolder->decreaseReference();
}

VLS_DEFINE_CLASS_NAME(VLSSprite)

bool VLSSprite::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphic::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyFrameFromParent))
        m_frameFromParent = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyImageId))
        m_imageId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyFrameIndex))
        m_frameIndex = n->getInteger();
    return true;
}

// Decision: a replica shows the same picture. Without copying these fields a replicated sprite
// would have no image at all.
VLSResource* VLSSprite::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphic::replicate(target ? target : newReplicaTarget());
    if (auto* sprite = dynamic_cast<VLSSprite*>(copy)) {
        sprite->m_frameFromParent = m_frameFromParent;
        sprite->m_imageId = m_imageId;
        sprite->m_frameIndex = m_frameIndex;
    }
    return copy;
}

VLSGraphicGroup* VLSSprite::getParentGroup() {
    return dynamic_cast<VLSGraphicGroup*>(getParent());
}

VLSImageHolder* VLSSprite::getImageHolder() {
    if (!m_imageHolderResolved && m_imageId != kNoIndex) {
        m_imageHolderResolved = true;
        VLSResourceManager* manager = getResourceManager();
        if (manager) {
            m_imageHolder = dynamic_cast<VLSImageHolder*>(manager->getResource(m_imageId));
            if (m_imageHolder)
                m_imageHolder->increaseReference();
        }
    }
    return m_imageHolder;
}

VLSSpriteSheetHolder* VLSSprite::getSpriteSheetHolder() {
    if (!m_frameFromParent)
        return nullptr;
    return dynamic_cast<VLSSpriteSheetHolder*>(getImageHolder());
}

// Sprite node, built once:
//  1. the container is the parent group's node when children share it, else a new plain node;
//  2. a sheet shows one frame in a batch node of the sheet's texture; a plain image shows its
//     whole texture (an empty sprite when it has none);
//  3. the engine sprite is scaled so that its picture fills the graphic's size;
//  4. sharing: the engine sprite carries the stored position, rotation and anchor and is the
//     node; otherwise it sits at the origin with anchor (0, 0) and the container is the node.
engine::Node* VLSSprite::createNode() {
    if (m_node)
        return m_node;
    const bool sharing = sharesParentNode();
    VLSGraphicGroup* group = getParentGroup();
    engine::Node* container = contentContainer(sharing);
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    const engine::Size target = getSizeInPixels();
    engine::Size source = target;

    VLSImageHolder* holder = getImageHolder();
    engine::Sprite* sprite = nullptr;
    if (auto* sheet = dynamic_cast<VLSSpriteSheetHolder*>(holder)) {
        const std::int32_t index = m_frameFromParent && group
                                       ? static_cast<std::int32_t>(group->getInitialFrameIndex())
                                       : m_frameIndex;
        engine::SpriteFrame* frame =
            index >= 0 ? sheet->getCCSpriteFrameAtIndex(static_cast<std::size_t>(index)) : nullptr;
        engine::Texture* texture = sheet->getTexture();
        if (!texture && frame)
            texture = frame->getTexture();
        engine::SpriteBatchNode* batch =
            texture ? engine::SpriteBatchNode::create(texture, sheet->getFrames(true).size())
                    : nullptr;
        // A frame the sheet does not hold gives an empty sprite: no picture, the graphic still
        // has its node.
        sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
        if (batch && container) {
            container->addChild(batch);
            batch->addChild(sprite);
        } else if (container) {
            container->addChild(sprite);
        }
        if (frame)
            source = platform->convertSizeToPixels(sprite->getContentSize());
    } else if (holder) {
        engine::Texture* texture = holder->getTexture();
        sprite = engine::Sprite::createWithTexture(texture);
        if (container)
            container->addChild(sprite);
        if (texture)
            source = texture->getContentSizeInPixels();
    }

    if (sprite) {
        m_sprite.reset(sprite);
        sprite->setScaleX(fillScale(target.width, source.width));
        sprite->setScaleY(fillScale(target.height, source.height));
        if (sharing) {
            sprite->setPosition(m_position);
            sprite->setRotation(m_rotation);
            sprite->setAnchorPoint(m_anchorPoint);
            m_node.reset(sprite);
        } else {
            sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            sprite->setPosition(engine::Vec2(0.0f, 0.0f));
        }
    }
    if (!sharing && container)
        m_node.reset(container);
    return m_node;
}

bool VLSSprite::initNode() {
    if (sharesParentNode())
        return true;
    return VLSGraphic::initNode();
}

void VLSSprite::updateAccOpacity() {
    VLSGraphic::updateAccOpacity();
    if (m_sprite)
        m_sprite->setOpacity(static_cast<std::uint8_t>(getAccOpacity() & 0xFFu));
}

void VLSSprite::updateSpriteFrame() {
    if (!m_frameFromParent || !m_sprite)
        return;
    VLSSpriteSheetHolder* sheet = getSpriteSheetHolder();
    VLSGraphicGroup* group = getParentGroup();
    if (!sheet || !group)
        return;
    engine::SpriteFrame* frame = sheet->getCCSpriteFrameAtIndex(group->getCurrentFrameIndex());
    if (frame && !m_sprite->isFrameDisplayed(frame))
        m_sprite->setSpriteFrame(frame);
}

engine::Vec2 VLSSprite::getPositionInSymbol() {
    VLSGraphic* parent = getParent();
    if (!parent)
        return m_position;
    // Rotation is clockwise in degrees, as node rotation.
    const engine::Vec2 rotated =
        engine::Affine::rotationClockwise(parent->getRotation()).applyLinear(m_position);
    const engine::Vec2 origin = parent->getOriginPosition();
    return engine::Vec2(origin.x + rotated.x * parent->getScale().x,
                        origin.y + rotated.y * parent->getScale().y);
}

} // namespace vorlen
