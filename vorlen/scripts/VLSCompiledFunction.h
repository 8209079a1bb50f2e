#pragma once

// A script function lowered to a flat form on its first call, when its body is a number
// function: statements that are returns, if-elses and sequences of them (the last statement a
// return), over expressions of number constants, its own arguments, +, -, *, /, %, the four
// comparisons and calls of functions given as constants. Such a body reads nothing but its
// arguments and writes nothing, so a call of it cannot be told from its result: the lowered call
// runs on registers, with no frame, argument array or value object, calling the number functions
// it calls in the same way.
//
// Whatever the tree would do otherwise it still does: a call runs lowered only when its
// arguments are plain numbers, and gives up (the caller then runs the call as a tree, from its
// start, which gives the same result since nothing happened) where the tree would do anything
// but compute: a callee that is not a number function or gets too few arguments, a call beyond
// the call depth limit, a node beyond the depth bound. The result has the form the tree gives
// it: a number form for a computed number, the very value object for a returned argument or
// constant.

#include "vorlen/scripts/VLSCompiledCode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlen {

class VLSFuncBodyNode;
class VLSNode;
class VLSObjectValue;
class VLSValueNode;
struct VLSOperand;

class VLSCompiledFunction {
public:
    // The lowered form of a body called as function funcId; null when it is no number function.
    static std::shared_ptr<VLSCompiledFunction> compile(VLSFuncBodyNode* body,
                                                        std::uint32_t funcId);

    // Runs a call whose arguments are the members "0", "1", ... of arguments, made by a caller
    // node evaluating now (its depth counted) with calls nested around it: the tree's body would
    // run with that many plus one. The result in out; false, with nothing done, when the tree
    // must run the call.
    bool call(const VLSObjectValue& arguments, std::size_t calls, VLSOperand& out);

    // Calls run lowered (for tests and diagnostics).
    std::uint64_t calls() const { return m_calls; }

private:
    // Where a register's number came from, as the tree would hold it: a bare number form (an
    // operator's result), a value made for it (an argument's value computed by the caller), or a
    // value object that exists (a constant's, an argument given as one).
    enum class Origin : std::uint8_t { Form, Fresh, Object };
    struct Register {
        std::uint32_t kind;
        double magnitude;
        const VLSObjectValue* object;
        Origin origin;
    };
    enum class Code : std::uint8_t { Arithmetic, CompareJump, TruthJump, Jump, Call, Return };
    struct Instruction {
        Code code;
        VLSCompiledCode::Op op = VLSCompiledCode::Op::Sum;
        std::uint32_t a = 0, b = 0, d = 0, target = 0;
        // Call: the callee's body and function identifier, the argument registers
        // [first, first + count) of m_arguments, and the depth of the caller node.
        VLSFuncBodyNode* callee = nullptr;
        std::uint32_t funcId = 0;
        std::uint32_t first = 0, count = 0;
        std::uint32_t depth = 0;
    };
    class Compiler;

    // Runs the body on the arguments (at least m_arity), its statements evaluated at depth;
    // false when the tree must run the call.
    bool invoke(const Register* arguments, unsigned depth, std::size_t calls,
                Register& result) const;

    std::vector<Instruction> m_code;
    std::vector<std::uint32_t> m_arguments;
    // The constants' registers follow the arguments'.
    std::vector<const VLSObjectValue*> m_constants;
    std::uint32_t m_arity = 0;
    std::uint32_t m_registers = 0;
    // The deepest depth of any node of the body below its statements (0).
    std::uint32_t m_deepest = 0;
    std::uint64_t m_calls = 0;
};

} // namespace vorlen
