#pragma once

// A leaf graphic that shows text in a font, size and colour, laid out in the graphic's size with
// a horizontal and a vertical alignment. The label takes the colour's r, g, b; its opacity is the
// graphic's accumulated opacity. The running text is what the label shows now (variables bind to
// it); every showing of the page starts again from the stored text. A text of more characters
// than a label lays out (engine::kLabelTextMax) is not shown: the label shows nothing, with one
// log line.
//
// Properties (after those of VLSGraphic): 301 text, 302 font name, 303 font size (float),
// 304 expression id (index), 305 vertical alignment (0 top, 1 centre, 2 bottom), 306 horizontal
// alignment (0 left, 1 centre, 2 right), 307 font colour ("r,g,b,a").

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class Label;
class Node;
} // namespace engine

class VLSCodeDictionary;

class VLSTextLabel : public VLSGraphic {
public:
    static constexpr std::uint32_t kPropertyText = 301;
    static constexpr std::uint32_t kPropertyFontName = 302;
    static constexpr std::uint32_t kPropertyFontSize = 303;
    static constexpr std::uint32_t kPropertyExpressionId = 304;
    static constexpr std::uint32_t kPropertyVerticalAlignment = 305;
    static constexpr std::uint32_t kPropertyHorizontalAlignment = 306;
    static constexpr std::uint32_t kPropertyFontColor = 307;

    static constexpr std::int32_t kVerticalAlignmentTop = 0;
    static constexpr std::int32_t kVerticalAlignmentCenter = 1;
    static constexpr std::int32_t kVerticalAlignmentBottom = 2;
    static constexpr std::int32_t kHorizontalAlignmentLeft = 0;
    static constexpr std::int32_t kHorizontalAlignmentCenter = 1;
    static constexpr std::int32_t kHorizontalAlignmentRight = 2;
    static constexpr float kDefaultFontSize = 12.0f;

    explicit VLSTextLabel(VLSCodeDictionary* properties = nullptr);
    // Releases the engine label.
    ~VLSTextLabel() override;

    VLS_DECLARE_CLASS_NAME()
    // The graphic's codes, then 301 to 307, each only when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic's replica, then every stored field of the label (not the running text).
    VLSResource* replicate(VLSResource* target) override;

    // Builds the label once (see the .cpp); the node, or the existing one.
    engine::Node* createNode() override;
    // Sharing the parent's node: the running text goes back to the stored text. Otherwise the
    // graphic's initNode; the running text is unchanged.
    bool initNode() override;
    // The graphic's, then the label's opacity := accumulated opacity.
    void updateAccOpacity() override;

    // Sets the engine label's string (when the label exists; the empty string for a text too
    // long to show) and keeps the text.
    virtual void setRunningText(const std::string& text);
    // The characters of a UTF-8 text (bytes that do not continue a sequence).
    static std::size_t characterCount(const std::string& text);
    virtual const std::string& getRunningText() const { return m_runningText; }

    // The resource of the expression id in the container symbol, looked up once and cached;
    // null without an id or container.
    VLSResource* getExprNode();

    engine::Label* getCCLabel() const { return m_label; }
    const std::string& getText() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    std::uint32_t getExpressionId() const { return m_expressionId; }
    const engine::Color4B& getFontColor() const { return m_fontColor; }
    std::int32_t getVerticalAlignment() const { return m_verticalAlignment; }
    std::int32_t getHorizontalAlignment() const { return m_horizontalAlignment; }

protected:
    std::string m_fontName;
    float m_fontSize = kDefaultFontSize;
    std::uint32_t m_expressionId = kNoIndex;
    engine::Color4B m_fontColor{0, 0, 0, 255};
    std::int32_t m_verticalAlignment = kVerticalAlignmentCenter;
    std::int32_t m_horizontalAlignment = kHorizontalAlignmentLeft;
    std::string m_text;
    engine::Ref<engine::Label> m_label;
    VLSResource* m_exprNode = nullptr;
    bool m_exprNodeResolved = false;
    std::string m_runningText;
};

} // namespace vorlen
