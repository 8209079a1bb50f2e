#include "vorlen/tables/VLSTableRowId.h"

#include "vorlen/scripts/VLSExpression.h"

#include <cmath>

namespace vorlen {

std::int64_t VLSTableRowId::evaluate(std::int64_t fixedRowId, std::uint32_t expressionId,
                                     VLSResource* expression, VLSSymbol* context) {
    if (expressionId == kNoIndex)
        return fixedRowId;
    double number = 0.0;
    if (!expression || !VLSExpression::evaluateNumber(expression, context, number))
        return 0;
    number = std::trunc(std::fabs(number));
    // Decision: a value beyond a 64-bit row id (or not a number) designates no row rather than
    // an undefined conversion.
    if (!std::isfinite(number) || number >= 9.2e18)
        return 0;
    return static_cast<std::int64_t>(number);
}

} // namespace vorlen
