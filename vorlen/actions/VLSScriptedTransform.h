#pragma once

// What the eleven script-driven transform actions share, written once: the ids of their script
// expression nodes (read after the file-valued action's own codes), the container resources
// they name, and the evaluation of those expressions with a value for a missing one. Each
// variant keeps only what is its own: the value it makes of the results and where that value
// goes (the engine action's destination, or the instant action's value).
//
// Base is the file-valued action the variant extends (VLSMoveAction, VLSInstantFadeAction, ...);
// Count is the number of expressions: 1 (an angle, an opacity) or 2 (x and y).
//
// Properties (after those of Base): 601 the (x) expression id, 602 the y expression id when
// Count is 2 (indexes; none when missing).
//
// evaluate() is the one place where a variant turns an expression into a number.

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSGraphicAction.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vorlen {

class VLSCodeDictionary;
class VLSResource;

template <typename Base, std::size_t Count>
class VLSScriptedTransform : public Base {
    static_assert(Count == 1 || Count == 2, "one value or an (x, y) pair");
    static_assert(std::is_base_of_v<VLSGraphicAction, Base>, "a graphic action");

public:
    // Code of the first expression id; the second one follows it.
    static constexpr std::uint32_t kPropertyFirstExpressionId = 601;

    // Base's codes, then the expression ids. True.
    bool initWithProperties(VLSCodeDictionary* properties) override {
        Base::initWithProperties(properties);
        for (std::size_t i = 0; i < Count; ++i) {
            m_expressionIds[i] = this->readIndex(
                properties, kPropertyFirstExpressionId + static_cast<std::uint32_t>(i),
                m_expressionIds[i]);
        }
        return true;
    }

    // The container's resources with the stored ids (null for none).
    VLSResource* getExpressionNode() const requires(Count == 1) { return expressionNode(0); }
    VLSResource* getXExpressionNode() const requires(Count == 2) { return expressionNode(0); }
    VLSResource* getYExpressionNode() const requires(Count == 2) { return expressionNode(1); }

    std::uint32_t getExpressionId() const requires(Count == 1) { return m_expressionIds[0]; }
    std::uint32_t getXExpressionId() const requires(Count == 2) { return m_expressionIds[0]; }
    std::uint32_t getYExpressionId() const requires(Count == 2) { return m_expressionIds[1]; }

protected:
    VLSScriptedTransform() : Base(nullptr) {}

    // The number expression `slot` gives, converted from double to float, or `whenMissing`
    // when there is no such expression or it cannot be evaluated (see
    // VLSGraphicAction::evaluateExpression, the script language's hook).
    float evaluate(std::size_t slot, float whenMissing) {
        VLSResource* expression = expressionNode(slot);
        double value = 0.0;
        if (!expression || !this->evaluateExpression(expression, value))
            return whenMissing;
        return static_cast<float>(value);
    }
    // Both expressions as a point, each with the same value when missing.
    engine::Vec2 evaluatePoint(float whenMissing) requires(Count == 2) {
        return {evaluate(0, whenMissing), evaluate(1, whenMissing)};
    }

    // Interval variants, before they set their value: the whole engine action is built first,
    // so that its backward half keeps the file's values. The graphic engine action (null when
    // there is none).
    engine::FiniteTimeAction* buildGraphicCCAction() {
        this->getCCAction();
        return this->getGraphicCCAction();
    }

    // Calls set with the action as a By when it is one, else as a To when it is one.
    template <typename By, typename To, typename Set>
    static void setOnByOrTo(engine::FiniteTimeAction* action, Set&& set) {
        if (auto* by = dynamic_cast<By*>(action))
            set(by);
        else if (auto* to = dynamic_cast<To*>(action))
            set(to);
    }

private:
    VLSResource* expressionNode(std::size_t slot) const {
        return this->getContainerResource(m_expressionIds[slot]);
    }

    std::array<std::uint32_t, Count> m_expressionIds = filledWithNoIndex();

    static constexpr std::array<std::uint32_t, Count> filledWithNoIndex() {
        std::array<std::uint32_t, Count> ids{};
        ids.fill(Base::kNoIndex);
        return ids;
    }
};

} // namespace vorlen
