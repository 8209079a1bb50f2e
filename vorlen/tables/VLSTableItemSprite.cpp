#include "vorlen/tables/VLSTableItemSprite.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"

#include <algorithm>

namespace vorlen {

VLSTableItemSprite::VLSTableItemSprite(VLSCodeDictionary* properties) : VLSSprite(nullptr) {
    if (properties)
        VLSTableItemSprite::initWithProperties(properties);
}

VLSTableItemSprite::~VLSTableItemSprite() {
    if (m_observing && m_table)
        m_table->removeObserver(this, m_rowId);
    setTableImageHolder(nullptr);
}

VLS_DEFINE_CLASS_NAME(VLSTableItemSprite)

bool VLSTableItemSprite::initWithProperties(VLSCodeDictionary* properties) {
    VLSSprite::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* name = properties->stringFor(kPropertyTableName))
        m_tableName = name->getString();
    if (VLSString* name = properties->stringFor(kPropertyColumnName))
        m_columnName = name->getString();
    if (VLSNumber* mode = properties->numberFor(kPropertyScaleMode))
        m_scaleMode = mode->getInteger();
    return true;
}

VLSTable* VLSTableItemSprite::getTable() {
    if (!m_table && getResourceManager())
        m_table = engine::retainRef(getResourceManager()->getTable(m_tableName));
    return m_table;
}

void VLSTableItemSprite::setTableImageHolder(VLSImageHolder* holder) {
    if (holder == m_tableImageHolder)
        return;
    if (holder)
        holder->increaseReference();
    // The last user of a holder drops its texture, so a row's new file is read again.
    if (m_tableImageHolder)
        m_tableImageHolder->decreaseReference();
    m_tableImageHolder = holder;
}

VLSImageHolder* VLSTableItemSprite::reloadTableImageHolder() {
    setTableImageHolder(nullptr);
    VLSTable* table = getTable();
    VLSTableItem* row = table && m_rowId != 0 ? table->searchItemAtRow(m_rowId) : nullptr;
    if (auto* file =
            row ? dynamic_cast<VLSFileColumn*>(row->getColumnForName(m_columnName)) : nullptr)
        setTableImageHolder(file->getImageHolder());
    return m_tableImageHolder;
}

void VLSTableItemSprite::updateRowID(std::int64_t rowid) {
    if (VLSTable* table = getTable()) {
        if (m_observing)
            table->removeObserver(this, m_rowId);
        table->addObserver(this, rowid);
        m_observing = true;
    }
    m_rowId = rowid;
    didUpdateTableItem(nullptr);
}

void VLSTableItemSprite::didUpdateTableItem(VLSTableItem* /*item*/) {
    VLSImageHolder* holder = reloadTableImageHolder();
    resetSprite(holder && holder->getTexture() ? holder : getImageHolder());
}

void VLSTableItemSprite::didRemoveTableItem(std::int64_t /*rowid*/) {
    setTableImageHolder(nullptr);
    resetSprite(getImageHolder());
}

engine::Vec2 VLSTableItemSprite::scaleFor(std::int32_t mode, const engine::Size& graphic,
                                          const engine::Size& image) {
    const float rx = image.width != 0.0f ? graphic.width / image.width : 1.0f;
    const float ry = image.height != 0.0f ? graphic.height / image.height : 1.0f;
    switch (mode) {
    case 0:
        return engine::Vec2(1.0f, 1.0f);
    case 1: {
        const float s = rx < 1.0f && ry < 1.0f ? std::max(rx, ry) : std::min(rx, ry);
        return engine::Vec2(s, s);
    }
    case 2: {
        const float s = std::max(rx, ry);
        return engine::Vec2(s, s);
    }
    default:
        return engine::Vec2(rx, ry);
    }
}

engine::Node* VLSTableItemSprite::createNode() {
    if (m_node)
        return m_node;
    VLSSprite::createNode();
    VLSImageHolder* holder = reloadTableImageHolder();
    if (holder && holder->getTexture())
        resetSprite(holder);
    return m_node;
}

void VLSTableItemSprite::resetSprite(VLSImageHolder* holder) {
    if (!m_node)
        return;
    engine::Texture* texture = holder ? holder->getTexture() : nullptr;
    engine::Sprite* sprite =
        texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    const engine::Size image = texture ? texture->getContentSizeInPixels() : engine::Size();
    const engine::Vec2 scale = scaleFor(m_scaleMode, getSizeInPixels(), image);
    sprite->setScaleX(scale.x);
    sprite->setScaleY(scale.y);
    engine::Sprite* old = m_sprite.get();
    // The graphic's sprite is its node when it draws into its parent's node; it takes the
    // graphic's place there. Otherwise the graphic's own node holds it at its origin.
    const bool isNode = old && old == m_node.get();
    if (isNode) {
        engine::Node* parent = old->getParent();
        sprite->setPosition(old->getPosition());
        sprite->setRotation(old->getRotation());
        sprite->setAnchorPoint(old->getAnchorPoint());
        sprite->setVisible(old->isVisible());
        sprite->setOpacity(old->getOpacity());
        const int z = old->getZOrder();
        engine::Ref<engine::Node> keep(old);
        if (parent) {
            parent->removeChild(old);
            parent->addChild(sprite, z);
        }
        m_sprite.reset(sprite);
        m_node.reset(sprite);
        return;
    }
    if (old)
        old->removeFromParent();
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    sprite->setPosition(engine::Vec2(0.0f, 0.0f));
    sprite->setOpacity(m_node->getOpacity());
    m_node->addChild(sprite);
    m_sprite.reset(sprite);
}

} // namespace vorlen
