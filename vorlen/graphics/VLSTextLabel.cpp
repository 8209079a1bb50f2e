#include "vorlen/graphics/VLSTextLabel.h"

#include "engine/base/Limits.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceContainer.h"

namespace vorlen {

namespace {

// Decision: an alignment outside 0 to 2 keeps the default (left, centre) rather than reaching
// the engine as an undefined enumerator.
engine::TextHAlignment horizontalFor(std::int32_t value) {
    switch (value) {
    case VLSTextLabel::kHorizontalAlignmentCenter:
        return engine::TextHAlignment::Center;
    case VLSTextLabel::kHorizontalAlignmentRight:
        return engine::TextHAlignment::Right;
    default:
        return engine::TextHAlignment::Left;
    }
}

engine::TextVAlignment verticalFor(std::int32_t value) {
    switch (value) {
    case VLSTextLabel::kVerticalAlignmentTop:
        return engine::TextVAlignment::Top;
    case VLSTextLabel::kVerticalAlignmentBottom:
        return engine::TextVAlignment::Bottom;
    default:
        return engine::TextVAlignment::Center;
    }
}

} // namespace

VLSTextLabel::VLSTextLabel(VLSCodeDictionary* properties) : VLSGraphic(nullptr) {
    if (properties)
        VLSTextLabel::initWithProperties(properties);
}

VLSTextLabel::~VLSTextLabel() = default;

VLS_DEFINE_CLASS_NAME(VLSTextLabel)

bool VLSTextLabel::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphic::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSString* s = properties->stringFor(kPropertyText)) {
        m_text = s->getString();
        // Decision: a text longer than a label lays out was cut where the limit fell; the label
        // is inert instead (it shows nothing), as any resource beyond its budget.
        if (const std::size_t characters = characterCount(m_text);
            characters > engine::kLabelTextMax) {
            engine::log("%s: its text of %zu characters (code %u) is longer than %zu; the label "
                        "shows nothing",
                        describe().c_str(), characters, kPropertyText, engine::kLabelTextMax);
            m_text.clear();
        }
    }
    if (VLSString* s = properties->stringFor(kPropertyFontName))
        m_fontName = s->getString();
    if (VLSNumber* n = properties->numberFor(kPropertyFontSize))
        m_fontSize = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyExpressionId))
        m_expressionId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyVerticalAlignment))
        m_verticalAlignment = n->getInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyHorizontalAlignment))
        m_horizontalAlignment = n->getInteger();
    if (VLSString* s = properties->stringFor(kPropertyFontColor)) {
        const VLSColor4B c = s->getColorValue();
        m_fontColor = engine::Color4B(c.r, c.g, c.b, c.a);
    }
    return true;
}

// Decision: a replica shows the same text in the same style; without these fields it would be
// an empty label in the default font.
VLSResource* VLSTextLabel::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphic::replicate(target ? target : newReplicaTarget());
    if (auto* label = dynamic_cast<VLSTextLabel*>(copy)) {
        label->m_fontName = m_fontName;
        label->m_fontSize = m_fontSize;
        label->m_expressionId = m_expressionId;
        label->m_fontColor = m_fontColor;
        label->m_verticalAlignment = m_verticalAlignment;
        label->m_horizontalAlignment = m_horizontalAlignment;
        label->m_text = m_text;
    }
    return copy;
}

// Label node, built once: the container as for sprites (the parent group's node when children
// share it, else a plain node of its own); the engine label with the stored text, font, size,
// the graphic's size as its box and both alignments, coloured with the font colour's r, g, b.
// Sharing: the label carries the stored position, rotation and anchor and is the node.
// Otherwise it sits at the origin with anchor (0, 0) and the container is the node.
engine::Node* VLSTextLabel::createNode() {
    if (m_node)
        return m_node;
    const bool sharing = sharesParentNode();
    engine::Node* container = contentContainer(sharing);

    engine::Label* label = engine::Label::create(m_text, m_fontName, m_fontSize, m_size,
                                                 horizontalFor(m_horizontalAlignment),
                                                 verticalFor(m_verticalAlignment));
    if (label) {
        m_label.reset(label);
        // Decision: the running text is the text shown, so a new label starts with the stored
        // text as its running text.
        m_runningText = m_text;
        if (container)
            container->addChild(label);
        label->setColor(engine::Color3B(m_fontColor.r, m_fontColor.g, m_fontColor.b));
        if (sharing) {
            label->setPosition(m_position);
            label->setRotation(m_rotation);
            label->setAnchorPoint(m_anchorPoint);
            m_node.reset(label);
            return m_node;
        }
        label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        label->setPosition(engine::Vec2(0.0f, 0.0f));
    }
    if (!sharing && container)
        m_node.reset(container);
    return m_node;
}

bool VLSTextLabel::initNode() {
    if (sharesParentNode()) {
        setRunningText(m_text);
        return true;
    }
    return VLSGraphic::initNode();
}

void VLSTextLabel::updateAccOpacity() {
    VLSGraphic::updateAccOpacity();
    if (m_label)
        m_label->setOpacity(static_cast<std::uint8_t>(getAccOpacity() & 0xFFu));
}

void VLSTextLabel::setRunningText(const std::string& text) {
    m_runningText = text;
    if (!m_label)
        return;
    // A text beyond what a label lays out is kept but not shown.
    if (const std::size_t characters = characterCount(text); characters > engine::kLabelTextMax) {
        engine::log("%s: a text of %zu characters is longer than %zu; the label shows nothing",
                    describe().c_str(), characters, engine::kLabelTextMax);
        m_label->setString(std::string());
        return;
    }
    m_label->setString(text);
}

std::size_t VLSTextLabel::characterCount(const std::string& text) {
    std::size_t characters = 0;
    for (const unsigned char c : text)
        characters += (c & 0xC0u) != 0x80u;
    return characters;
}

// The expression is resolved and cached, but does not drive the text: a label's text is its
// stored text, and a variable reaches it through a text binding (type 15). Evaluating 304 as
// well would give a label two sources of text that the file does not order.
VLSResource* VLSTextLabel::getExprNode() {
    if (!m_exprNodeResolved && m_expressionId != kNoIndex) {
        if (VLSResourceContainer* container = getParentContainer()) {
            m_exprNodeResolved = true;
            m_exprNode = container->getResource(m_expressionId);
        }
    }
    return m_exprNode;
}

} // namespace vorlen
