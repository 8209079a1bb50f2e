#pragma once

// The row a table action, a row sound or an item reference designates: a fixed row id, or the
// value of an expression node (its number's magnitude, truncated toward zero).

#include <cstdint>

namespace vorlen {

class VLSResource;
class VLSSymbol;

class VLSTableRowId {
public:
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    // The fixed id without an expression; otherwise the expression's value, 0 when the node
    // cannot be resolved or evaluated (or the number is beyond a row id).
    static std::int64_t evaluate(std::int64_t fixedRowId, std::uint32_t expressionId,
                                 VLSResource* expression, VLSSymbol* context);
};

} // namespace vorlen
