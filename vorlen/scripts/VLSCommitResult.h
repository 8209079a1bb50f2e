#pragma once

// What evaluating a syntax-tree node gives: a value (one reference held by the record), a
// completion code (0 normal, 1 break or return, 2 continue) and, for a break, the identifier of
// the loop or switch node it leaves (kNoLabel for a return and every other result).

#include "vorlen/scripts/VLSObjectValue.h"

#include <cstdint>
#include <utility>

namespace vorlen {

struct VLSCommitResult {
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kBreak = 1;
    static constexpr std::int32_t kContinue = 2;
    static constexpr std::uint32_t kNoLabel = 0xFFFFFFFFu;

    VLSCommitResult() = default;
    VLSCommitResult(VLSValueRef v, std::int32_t c, std::uint32_t l)
        : value(std::move(v)), code(c), label(l) {}

    // Releases the value and clears it.
    void releaseValue() { value = nullptr; }

    VLSValueRef value;
    std::int32_t code = kNormal;
    std::uint32_t label = kNoLabel;
};

} // namespace vorlen
