/*
 * Lowers a script function whose body is only returns, if-else and sequences over number
 * expressions into register code, and runs that code in place of the tree. Compiler walks the body
 * once, emitting instructions with marked registers, then gives the registers their final places.
 * At run time call loads the number arguments and invoke interprets the code, recursing for each
 * script call it meets. Refusal is a plain false at either stage: a body that does not fit gives
 * no compiled form, and a run that cannot go on gives up as a whole, through every nested invoke,
 * leaving the result to the tree.
 */
#include "vorlen/scripts/VLSCompiledFunction.h"

#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSArithmaticNode.h"
#include "vorlen/scripts/VLSBlockVariableNode.h"
#include "vorlen/scripts/VLSCallerNode.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSIfElseNode.h"
#include "vorlen/scripts/VLSMemberVariableNode.h"
#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSReturnNode.h"
#include "vorlen/scripts/VLSSequenceNode.h"
#include "vorlen/scripts/VLSValueNode.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace vorlen {

namespace {

using Op = VLSCompiledCode::Op;

// Also the size of the frame each invoke puts on the native stack, so raising it makes every
// nested script call cost more stack.
constexpr std::uint32_t kRegistersMax = kVLSScriptLoweredRegistersMax;
constexpr std::uint32_t kArgumentsMax = kVLSScriptLoweredArgumentsMax;
// Marks while the code is written: argument, constant and temporary registers, placed in that
// order at the end.
constexpr std::uint32_t kArgument = 0x40000000u;
constexpr std::uint32_t kConstant = 0x80000000u;
constexpr std::uint32_t kTemporary = 0xC0000000u;
// Selects the top two bits. It equals kTemporary, which sets both, so a mark has to be compared
// whole and not tested bit by bit; the low 30 bits carry the number.
constexpr std::uint32_t kMarks = 0xC0000000u;

// Matches the exact dynamic type, not a derived class, whose evaluation could differ from what is
// lowered here. The null test comes first because typeid of a dereferenced null pointer throws.
template <typename T>
T* exactly(VLSNode* node) {
    return node && typeid(*node) == typeid(T) ? static_cast<T*>(node) : nullptr;
}

// The child at position i as the tree would resolve it, without logging a miss.
VLSNode* peek(VLSNode* node, unsigned i) {
    if (i >= node->getChildCount())
        return nullptr;
    VLSResourceContainer* container = node->getNodeContainer();
    VLSResource* resource = container ? container->getResource(node->getChildIds()[i]) : nullptr;
    return dynamic_cast<VLSNode*>(resource);
}

// Whether every child of the node names a node (the tree resolves them all, logging misses).
bool allChildren(VLSNode* node) {
    for (unsigned i = 0; i < node->getChildCount(); ++i)
        if (!peek(node, i))
            return false;
    return true;
}

// The position an argument array's key names ("0", "1", ...: the keys calls give), or -1.
int argumentPosition(const std::string& key) {
    // Two digits at most, and no leading zero: "07" is a different key from "7" and must not be
    // taken for position 7.
    if (key.empty() || key.size() > 2 || (key.size() > 1 && key[0] == '0'))
        return -1;
    int position = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return -1;
        // For "12": 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
        position = position * 10 + (c - '0');
    }
    return position < static_cast<int>(kArgumentsMax) ? position : -1;
}

} // namespace

// Writes into the function it is given as it goes, so after a false that function is half filled
// and has to be dropped.
class VLSCompiledFunction::Compiler {
public:
    Compiler(VLSCompiledFunction& function, std::uint32_t funcId)
        : m_function(function), m_funcId(funcId) {}

    bool body(VLSFuncBodyNode* node) {
        const unsigned n = node->getChildCount();
        // The last statement returns: the body never ends with another statement's result.
        if (n == 0 || !allChildren(node) || !exactly<VLSReturnNode>(peek(node, n - 1)))
            return false;
        // Since the last statement is a return, control cannot run past the end of the code, and a
        // jump aimed just past an earlier statement lands on a real instruction. invoke relies on
        // this: it does not check pc.
        for (unsigned i = 0; i < n; ++i)
            if (!statement(peek(node, i), 0))
                return false;
        return place();
    }

private:
    void note(std::uint32_t depth) { m_function.m_deepest = std::max(m_function.m_deepest, depth); }
    std::uint32_t emit(const Instruction& in) {
        m_function.m_code.push_back(in);
        return static_cast<std::uint32_t>(m_function.m_code.size() - 1);
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(m_function.m_code.size()); }
    // Temporaries are numbered like a stack; the highest one used, plus one, is how many the frame
    // must hold.
    std::uint32_t temporary(std::uint32_t t) {
        m_temporaries = std::max(m_temporaries, t + 1);
        return kTemporary | t;
    }

    // Gives every register its place: arguments, constants, temporaries.
    bool place() {
        VLSCompiledFunction& f = m_function;
        f.m_registers =
            f.m_arity + static_cast<std::uint32_t>(f.m_constants.size()) + m_temporaries;
        if (f.m_registers > kRegistersMax)
            return false;
        // Runs only once the whole body is written, because the arity and the number of constants
        // can grow until then. With 2 arguments and 3 constants, constant 1 goes to 2 + 1 = 3 and
        // temporary 0 to 2 + 3 = 5.
        const auto at = [&f](std::uint32_t& r) {
            const std::uint32_t n = r & ~kMarks;
            switch (r & kMarks) {
            case kArgument:
                r = n;
                break;
            case kConstant:
                r = f.m_arity + n;
                break;
            case kTemporary:
                r = f.m_arity + static_cast<std::uint32_t>(f.m_constants.size()) + n;
                break;
            default:
                break;
            }
        };
        for (Instruction& in : f.m_code) {
            at(in.a);
            at(in.b);
            at(in.d);
        }
        // Call instructions name their arguments through this list, so its registers need placing
        // as well.
        for (std::uint32_t& r : f.m_arguments)
            at(r);
        return true;
    }

    bool statement(VLSNode* node, std::uint32_t depth) {
        // Deeper bodies are not lowered (the lowering's own recursion is bounded).
        if (depth >= kVLSScriptLoweringDepthMax)
            return false;
        note(depth);
        if (exactly<VLSReturnNode>(node)) {
            std::uint32_t r;
            if (node->getChildCount() != 1 || !expression(peek(node, 0), depth + 1, 0, r))
                return false;
            emit({Code::Return, Op::Sum, r});
            return true;
        }
        if (exactly<VLSIfElseNode>(node)) {
            const unsigned n = node->getChildCount();
            if (n < 2 || n > 3 || !allChildren(node))
                return false;
            // For "if (a < b) return a; else return b;" the code is 0 CompareJump, 1 Return, 2
            // Jump, 3 Return. The failed test goes to 3 and the Jump to 4, where the next
            // statement starts. Both targets are filled in only when that position is known.
            std::uint32_t otherwise;
            if (!condition(peek(node, 0), depth + 1, otherwise) ||
                !statement(peek(node, 1), depth + 1))
                return false;
            if (n == 2) {
                m_function.m_code[otherwise].target = here();
                return true;
            }
            const std::uint32_t skip = emit({Code::Jump});
            m_function.m_code[otherwise].target = here();
            if (!statement(peek(node, 2), depth + 1))
                return false;
            m_function.m_code[skip].target = here();
            return true;
        }
        if (auto* sequence = exactly<VLSSequenceNode>(node)) {
            // A trailing part's result, and its return, are dropped by the tree: not lowered.
            if (sequence->getTrailingEffect() || !allChildren(node))
                return false;
            for (unsigned i = 0; i < node->getChildCount(); ++i)
                if (!statement(peek(node, i), depth + 1))
                    return false;
            return true;
        }
        return false;
    }

    // Writes a jump, aimed later, taken when the condition does not hold; its index.
    bool condition(VLSNode* node, std::uint32_t depth, std::uint32_t& jump) {
        auto* arith = exactly<VLSArithmaticNode>(node);
        const std::int32_t code = arith ? arith->getOperator() : -1;
        // Op::Sum stands here for "not a comparison"; such a condition is computed as a number and
        // tested for truth.
        const Op compare = code == 9    ? Op::Greater
                           : code == 10 ? Op::Less
                           : code == 21 ? Op::LessOrEqual
                           : code == 22 ? Op::GreaterOrEqual
                                        : Op::Sum;
        if (compare != Op::Sum) {
            note(depth);
            std::uint32_t a, b;
            // The right side starts at temporary 1 so that it cannot overwrite a left result held
            // in temporary 0. Every statement starts again from 0, as no temporary outlives its
            // statement.
            if (node->getChildCount() != 2 || !expression(peek(node, 0), depth + 1, 0, a) ||
                !expression(peek(node, 1), depth + 1, 1, b))
                return false;
            jump = emit({Code::CompareJump, compare, a, b});
            return true;
        }
        std::uint32_t r;
        if (!expression(node, depth, 0, r))
            return false;
        jump = emit({Code::TruthJump, Op::Sum, r});
        return true;
    }

    // The register holding the number of an expression; t the first temporary it may use.
    bool expression(VLSNode* node, std::uint32_t depth, std::uint32_t t, std::uint32_t& r) {
        if (depth >= kVLSScriptLoweringDepthMax)
            return false;
        note(depth);
        if (auto* constant = exactly<VLSValueNode>(node)) {
            const VLSObjectValue* value = constant->getValue();
            if (!value || value->getType() != VLSObjectValue::Type::Number)
                return false;
            auto& constants = m_function.m_constants;
            // Compares pointers, not numbers: two equal constants held by different objects keep
            // separate registers, because returning a constant hands back its own object. The
            // pointers are raw, so the objects must outlive this form.
            auto it = std::find(constants.begin(), constants.end(), value);
            if (it == constants.end())
                it = constants.insert(constants.end(), value);
            r = kConstant | static_cast<std::uint32_t>(it - constants.begin());
            return true;
        }
        if (auto* member = exactly<VLSMemberVariableNode>(node)) {
            // Argument k: member k of the local "0" of this function's own call.
            auto* local = exactly<VLSBlockVariableNode>(peek(member, 0));
            const int position = argumentPosition(member->getMemberName());
            if (member->getChildCount() != 1 || !local || local->getScope() != m_funcId ||
                local->getVariableName() != "0" || position < 0)
                return false;
            note(depth + 1);
            // The arity is the highest position read plus one, not the number of arguments read: a
            // body that reads only "2" has arity 3, and call then requires "0" and "1" to be
            // numbers too.
            m_function.m_arity =
                std::max(m_function.m_arity, static_cast<std::uint32_t>(position) + 1);
            r = kArgument | static_cast<std::uint32_t>(position);
            return true;
        }
        if (auto* arith = exactly<VLSArithmaticNode>(node)) {
            const std::int32_t code = arith->getOperator();
            // Only the five arithmetic operators pass; a comparison used as a value, outside a
            // condition, keeps the function from being lowered.
            if (code < 0 || code > 4 || node->getChildCount() != 2)
                return false;
            std::uint32_t a, b;
            if (!expression(peek(node, 0), depth + 1, t, a) ||
                !expression(peek(node, 1), depth + 1, t + 1, b))
                return false;
            // The result reuses the left operand's slot. For (a + b) * (c - d) from t = 0, the sum
            // goes to temporary 0, the difference to 1 and the product back to 0.
            r = temporary(t);
            // Relies on the order of the Op enumerators: Sum is 2, so code 3 gives 5, Quotient.
            // Reordering Op would silently change the operators.
            emit({Code::Arithmetic, static_cast<Op>(static_cast<int>(Op::Sum) + code), a, b, r});
            return true;
        }
        if (exactly<VLSCallerNode>(node))
            return call(node, depth, t, r);
        return false;
    }

    bool call(VLSNode* node, std::uint32_t depth, std::uint32_t t, std::uint32_t& r) {
        const unsigned n = node->getChildCount();
        // The argument bound also protects invoke, which copies the arguments into an array of
        // kArgumentsMax.
        if (n == 0 || n - 1 > kArgumentsMax || !allChildren(node))
            return false;
        // The callee: a function given as a constant, calling a plain body (not a
        // constructor: its frame would be the result).
        auto* callee = exactly<VLSValueNode>(peek(node, 0));
        const VLSObjectValue* value = callee ? callee->getValue() : nullptr;
        if (!value || value->getType() != VLSObjectValue::Type::Func)
            return false;
        const auto* function = static_cast<const VLSFuncValue*>(value);
        if (function->getOwnsMembers() || function->getFuncId() == VLSFuncValue::kNoFunction)
            return false;
        VLSResourceContainer* container = node->getNodeContainer();
        auto* body = dynamic_cast<VLSFuncBodyNode*>(
            container ? container->getResource(function->getFuncId()) : nullptr);
        if (!body || typeid(*body) != typeid(VLSFuncBodyNode))
            return false;
        note(depth + 1);
        // Collected apart and appended after the loop: in f(g(x), y) the inner call adds its own
        // list while the outer arguments are being lowered, and the outer range must stay
        // contiguous.
        std::vector<std::uint32_t> arguments;
        for (unsigned i = 1; i < n; ++i) {
            std::uint32_t a;
            // Argument i may use temporaries from t + i - 1 up, which leaves the results of the
            // earlier arguments alone.
            if (!expression(peek(node, i), depth + 1, t + i - 1, a))
                return false;
            arguments.push_back(a);
        }
        Instruction in{Code::Call};
        // Only the body is recorded; its compiled form is asked for when the call runs, so a
        // function that calls itself does not send the compiler round in circles.
        in.callee = body;
        in.funcId = function->getFuncId();
        in.first = static_cast<std::uint32_t>(m_function.m_arguments.size());
        in.count = static_cast<std::uint32_t>(arguments.size());
        in.depth = depth;
        r = temporary(t);
        in.d = r;
        m_function.m_arguments.insert(m_function.m_arguments.end(), arguments.begin(),
                                      arguments.end());
        emit(in);
        return true;
    }

    VLSCompiledFunction& m_function;
    const std::uint32_t m_funcId;
    std::uint32_t m_temporaries = 0;
};

std::shared_ptr<VLSCompiledFunction> VLSCompiledFunction::compile(VLSFuncBodyNode* body,
                                                                  std::uint32_t funcId) {
    if (!body || typeid(*body) != typeid(VLSFuncBodyNode))
        return nullptr;
    std::shared_ptr<VLSCompiledFunction> function(new VLSCompiledFunction());
    if (!Compiler(*function, funcId).body(body))
        return nullptr;
    return function;
}

// On false, out has not been touched and the caller must evaluate the call by the tree. calls is
// the number of script calls already under way; this one is added when invoke starts.
bool VLSCompiledFunction::call(const VLSObjectValue& arguments, std::size_t calls,
                               VLSOperand& out) {
    if (!VLSNode::mayEnter())
        return false;
    // Large enough for any arity, since argumentPosition accepts only positions below
    // kArgumentsMax.
    Register given[kArgumentsMax];
    // Only the arguments the body reads are looked at; extra ones are ignored, whatever their
    // type.
    for (std::uint32_t i = 0; i < m_arity; ++i) {
        const VLSObjectValue* value = arguments.getMemberForKey(std::to_string(i));
        if (!value || value->getType() != VLSObjectValue::Type::Number)
            return false;
        const auto* number = static_cast<const VLSNumberValue*>(value);
        given[i] = {number->getKind(), number->getMagnitude(), value, Origin::Object};
    }
    Register result;
    if (!invoke(given, VLSNode::s_depth, calls + 1, result))
        return false;
    // Counts completed outer calls only: calls made from inside the code go straight to invoke.
    ++m_calls;
    // The origin keeps object identity as it was: an argument or constant returned unchanged gives
    // the same object, a number computed here goes out as a bare form, and one that passed through
    // a nested call as an argument gets a new value object.
    switch (result.origin) {
    case Origin::Form:
        out.setNumber({result.kind, result.magnitude});
        break;
    case Origin::Fresh:
        out.setValue(VLSNumberValue::newWithKind(result.kind, result.magnitude));
        break;
    case Origin::Object:
        out.setValue(VLSValueRef(const_cast<VLSObjectValue*>(result.object)));
        break;
    }
    return true;
}

bool VLSCompiledFunction::invoke(const Register* arguments, unsigned depth, std::size_t calls,
                                 Register& result) const {
    // m_deepest is counted from the body's statements as 0, so one test on entry covers every node
    // of this body; nested calls repeat it for their own.
    if (depth + m_deepest >= kVLSScriptNodeDepthMax)
        return false;
    // Left uninitialised: the code writes each temporary before it reads it.
    union Registers {
        // The empty constructor keeps the array from being initialised on every call. Register has
        // to stay trivially destructible, or the union loses its destructor and this no longer
        // compiles.
        Registers() {}
        Register at[kRegistersMax];
    } registers;
    Register* const r = registers.at;
    std::copy(arguments, arguments + m_arity, r);
    // Constants go right after the arguments, the layout place assigned.
    for (std::uint32_t i = 0; i < m_constants.size(); ++i) {
        const auto* number = static_cast<const VLSNumberValue*>(m_constants[i]);
        r[m_arity + i] = {number->getKind(), number->getMagnitude(), number, Origin::Object};
    }
    const Instruction* const code = m_code.data();
    for (std::uint32_t pc = 0;;) {
        const Instruction& in = code[pc];
        switch (in.code) {
        case Code::Arithmetic: {
            // Works on copies, since the destination is often also the left operand's register.
            std::uint32_t kind[2] = {r[in.a].kind, r[in.b].kind};
            double magnitude[2] = {r[in.a].magnitude, r[in.b].magnitude};
            // Taken before operate, which writes the result's kind over kind[0].
            const bool finite =
                kind[0] == VLSNumberValue::kFinite && kind[1] == VLSNumberValue::kFinite;
            VLSCompiledCode::operate(in.op, kind, magnitude, 0, 1, 0);
            // A division by zero is logged by the tree's node: the tree runs the call.
            if (finite && ((in.op == Op::Quotient && kind[0] != VLSNumberValue::kFinite) ||
                           (in.op == Op::Remainder && kind[0] == VLSNumberValue::kNaN)))
                return false;
            r[in.d] = {kind[0], magnitude[0], nullptr, Origin::Form};
            ++pc;
            break;
        }
        case Code::CompareJump: {
            const std::uint32_t kind[2] = {r[in.a].kind, r[in.b].kind};
            const double magnitude[2] = {r[in.a].magnitude, r[in.b].magnitude};
            pc = VLSCompiledCode::compare(in.op, kind, magnitude, 0, 1) ? pc + 1 : in.target;
            break;
        }
        case Code::TruthJump:
            pc = VLSNumberValue::truthOf({r[in.a].kind, r[in.a].magnitude}) ? pc + 1 : in.target;
            break;
        case Code::Jump:
            pc = in.target;
            break;
        case Code::Call: {
            // What the tree's caller would do instead of computing: refuse past the call depth,
            // run a body that is not a number function, read a missing argument.
            if (calls >= kVLSScriptCallDepthMax)
                return false;
            // May be this same function, when it recurses; each invoke has its own registers, so
            // the frames do not mix.
            const VLSCompiledFunction* callee = in.callee->compiledFunction(in.funcId);
            if (!callee || in.count < callee->m_arity)
                return false;
            // A separate copy, so marking a number Fresh for the callee leaves the caller's
            // register as it was.
            Register given[kArgumentsMax];
            for (std::uint32_t i = 0; i < in.count; ++i) {
                given[i] = r[m_arguments[in.first + i]];
                // An argument computed by the caller is made a value of its own.
                if (given[i].origin == Origin::Form)
                    given[i].origin = Origin::Fresh;
            }
            // The callee's statements start one below the calling node: from depth 10 with the
            // node at 2, they start at 13. A false here ends this run too, and so on out to call.
            if (!callee->invoke(given, depth + in.depth + 1, calls + 1, r[in.d]))
                return false;
            ++pc;
            break;
        }
        case Code::Return:
            // Copies the whole register, origin and object included, which is how a returned
            // argument keeps its identity through nested calls.
            result = r[in.a];
            return true;
        }
    }
}

} // namespace vorlen
