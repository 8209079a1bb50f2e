#pragma once

// A node's result as a parent that computes with plain numbers takes it: either a value (as in
// a commit record) or, without any value object, a number form or a truth. Nodes that compute
// numbers (constants, variables, operators, assignments) give the unboxed forms when their
// result is a plain number (no members) or a comparison's truth, so a loop over numbers makes
// no value per operation; everyone else gets a value made from the form only when it needs one.
// The completion code and label are those of the commit record, whatever the form.

#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSCommitResult.h"
#include "vorlen/scripts/VLSNumberValue.h"

#include <cstdint>
#include <utility>

namespace vorlen {

struct VLSOperand {
    enum class Form : std::uint8_t { Value, Number, Truth };

    void setNumber(VLSNumberValue::Form form) {
        this->form = Form::Number;
        number = form;
        value = nullptr;
        setNormal();
    }
    void setTruth(bool flag) {
        form = Form::Truth;
        truth = flag;
        value = nullptr;
        setNormal();
    }
    void setValue(VLSValueRef v) {
        form = Form::Value;
        value = std::move(v);
        setNormal();
    }
    void setNormal() {
        code = VLSCommitResult::kNormal;
        label = VLSCommitResult::kNoLabel;
    }
    void setResult(VLSCommitResult&& result) {
        form = Form::Value;
        value = std::move(result.value);
        code = result.code;
        label = result.label;
    }
    bool isNormal() const { return code == VLSCommitResult::kNormal; }

    // The number form without conversion: true for the number form and for a plain number value
    // (whose arithmetic reads nothing but its form).
    bool plainNumber(VLSNumberValue::Form& out) const {
        if (form == Form::Number) {
            out = number;
            return true;
        }
        if (form == Form::Value && value && value->getType() == VLSObjectValue::Type::Number) {
            out = static_cast<const VLSNumberValue*>(value.get())->getForm();
            return true;
        }
        return false;
    }
    bool isTrue() const {
        switch (form) {
        case Form::Number:
            return VLSNumberValue::truthOf(number);
        case Form::Truth:
            return truth;
        default:
            return value->isTrue();
        }
    }
    // The value, made from the form when there is none.
    VLSValueRef takeValue() {
        switch (form) {
        case Form::Number:
            return VLSNumberValue::newWithKind(number.kind, number.magnitude);
        case Form::Truth:
            return VLSBooleanValue::newWithFlag(truth);
        default:
            return std::move(value);
        }
    }
    VLSCommitResult takeResult() { return {takeValue(), code, label}; }

    Form form = Form::Value;
    // Set by the caller before a node runs: the caller reads only the number form or the truth,
    // so a node may give a variable's or a constant's plain number as its form (a caller that
    // stores the value needs the very value object).
    bool formSuffices = false;
    VLSNumberValue::Form number;
    bool truth = false;
    VLSValueRef value;
    std::int32_t code = VLSCommitResult::kNormal;
    std::uint32_t label = VLSCommitResult::kNoLabel;
};

} // namespace vorlen
