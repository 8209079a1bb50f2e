/*
 * Turns a script loop into a form that runs without walking its syntax tree, and runs it.
 * compile() first lowers the nodes to constructs, with operators as postfix instruction runs, and
 * then tries to write the whole loop as flat register code. run() prefers the flat code, which
 * needs bind() to load each operand as a number beforehand; otherwise it walks the constructs. A
 * construct that could not be lowered, or whose operands are not numbers at that moment, is given
 * to its tree node. Flat runs share the registers in m_state, so only one can be under way per
 * compiled loop.
 */
#include "vorlen/scripts/VLSCompiledCode.h"

#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSArithmaticNode.h"
#include "vorlen/scripts/VLSAssignmentNode.h"
#include "vorlen/scripts/VLSBlockVariableNode.h"
#include "vorlen/scripts/VLSIfElseNode.h"
#include "vorlen/scripts/VLSLoopNode.h"
#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSSequenceNode.h"
#include "vorlen/scripts/VLSValueNode.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace vorlen {

namespace {

// Size of the register arrays evaluate() keeps on the stack. Compiler::expression() refuses a run
// that would need more, so evaluate() does not check.
constexpr unsigned kRegisters = kVLSScriptLoweredOperandsMax;
// The depth of the root, run in its own evaluation: its children are at depth 0.
constexpr std::uint32_t kRootDepth = 0xFFFFFFFFu;
// Marks a temporary register while the flat form is written (they follow the bound ones).
constexpr std::uint32_t kTemporary = 0x80000000u;

// Compares the dynamic type itself. A dynamic_cast would also accept a derived class, whose
// overridden behaviour the lowered form would not reproduce. Null gives null, so the result of
// peek() can be passed straight in.
template <typename T>
T* exactly(VLSNode* node) {
    return node && typeid(*node) == typeid(T) ? static_cast<T*>(node) : nullptr;
}

// Rests on the order of Op: the comparisons stand from Greater to the end. evaluate() likewise
// expects Constant and Variable to come before the operators.
bool isComparison(VLSCompiledCode::Op op) {
    return op >= VLSCompiledCode::Op::Greater;
}

} // namespace

// Builds the constructs bottom up: children are lowered before their parent's construct is
// appended, so the root comes last. A node that cannot be lowered still gets a construct, of kind
// Tree, through which the node itself is run.
class VLSCompiledCode::Compiler {
public:
    explicit Compiler(VLSCompiledCode& code) : m_code(code) {}

    // The construct of a node where its parent evaluates it; its index.
    std::uint32_t lower(VLSNode* node, std::uint32_t depth, bool formSuffices) {
        // Filled as a local and appended at the end, because lowering the children grows
        // m_constructs and would invalidate a reference into it.
        Construct c;
        c.node = node;
        c.depth = depth;
        c.formSuffices = formSuffices;
        note(depth);
        // Deeper statements stay trees (the lowering's own recursion is bounded).
        if (depth != kRootDepth && depth >= kVLSScriptLoweringDepthMax) {
            m_code.m_constructs.push_back(c);
            return static_cast<std::uint32_t>(m_code.m_constructs.size() - 1);
        }
        if (auto* arith = exactly<VLSArithmaticNode>(node)) {
            if (expression(arith, depth, true)) {
                c.kind = Kind::Expression;
                // The run just written starts at m_begin, which expression() sets on success, and
                // ends at the present size of the instruction list.
                c.end = static_cast<std::uint32_t>(m_code.m_instructions.size());
                c.begin = m_begin;
            }
        } else if (auto* assignment = exactly<VLSAssignmentNode>(node)) {
            lowerAssignment(assignment, c);
        } else if (auto* sequence = exactly<VLSSequenceNode>(node)) {
            // The flag depends on the kind: here it says that the last child is a trailing effect,
            // in a loop that the body comes before the first test.
            c.flag = sequence->getTrailingEffect();
            if (sequence->getChildCount() > 0 && children(node, node->getChildCount(), c))
                c.kind = Kind::Sequence;
        } else if (auto* loop = exactly<VLSLoopNode>(node)) {
            c.flag = loop->getBodyFirst();
            if (node->getChildCount() >= 2 && children(node, node->getChildCount(), c))
                c.kind = Kind::Loop;
        } else if (exactly<VLSIfElseNode>(node)) {
            // At most a condition and two branches are lowered. Further children are not run, but
            // children() still requires them to name nodes.
            const unsigned n = node->getChildCount();
            if (n >= 2 && children(node, n < 3 ? n : 3, c))
                c.kind = Kind::IfElse;
        } else if (exactly<VLSNode>(node)) {
            // A plain node never looks at its children.
            c.kind = Kind::Empty;
        }
        if (c.kind != Kind::Tree)
            ++m_lowered;
        m_code.m_constructs.push_back(c);
        return static_cast<std::uint32_t>(m_code.m_constructs.size() - 1);
    }

    // Constructs lowered to something other than a tree node.
    unsigned lowered() const { return m_lowered; }

private:
    void note(std::uint32_t depth) {
        // run() adds this deepest level to the current depth and so checks the limit once, before
        // it starts. The root's marker is left out, since as the largest value it would win.
        if (depth != kRootDepth && depth > m_code.m_deepest)
            m_code.m_deepest = depth;
    }

    // The child at position i as the tree would resolve it, without logging a miss.
    static VLSNode* peek(VLSNode* node, unsigned i) {
        if (i >= node->getChildCount())
            return nullptr;
        VLSResourceContainer* container = node->getNodeContainer();
        VLSResource* resource =
            container ? container->getResource(node->getChildIds()[i]) : nullptr;
        return dynamic_cast<VLSNode*>(resource);
    }

    // Lowers the first n children into c's child list; false (nothing kept) when one names no
    // node.
    bool children(VLSNode* node, unsigned n, Construct& c) {
        // The nodes are all found before the first is lowered, so a miss leaves neither constructs
        // nor instructions behind. Children past n are checked too, and a missing one keeps the
        // parent a tree.
        std::vector<VLSNode*> nodes;
        for (unsigned i = 0; i < node->getChildCount(); ++i) {
            VLSNode* childNode = peek(node, i);
            if (!childNode)
                return false;
            if (i < n)
                nodes.push_back(childNode);
        }
        // Indices are gathered aside because lowering a child may append that child's own list to
        // m_children. For a loop around a two-statement sequence, the sequence's two entries go in
        // first and the loop's follow as one unbroken stretch, which first and count need.
        std::vector<std::uint32_t> indices;
        for (unsigned i = 0; i < nodes.size(); ++i) {
            // A loop's and an if-else's condition is read for its truth.
            const bool condition =
                i == 0 &&
                (c.node && (exactly<VLSLoopNode>(c.node) || exactly<VLSIfElseNode>(c.node)));
            // At the root, c.depth + 1 wraps from 0xFFFFFFFF to 0, the depth its children have.
            indices.push_back(lower(nodes[i], c.depth + 1, condition));
        }
        c.first = static_cast<std::uint32_t>(m_code.m_children.size());
        c.count = static_cast<std::uint32_t>(indices.size());
        m_code.m_children.insert(m_code.m_children.end(), indices.begin(), indices.end());
        return true;
    }

    void lowerAssignment(VLSAssignmentNode* node, Construct& c) {
        // Lowers only a block variable that takes the result of operators 0 to 4, the arithmetic
        // ones. A comparison gives a truth rather than a number, so it is left to the tree, as is
        // a bare constant or variable.
        auto* target = exactly<VLSBlockVariableNode>(peek(node, 0));
        auto* value = exactly<VLSArithmaticNode>(peek(node, 1));
        if (!target || !value || value->getOperator() > 4)
            return;
        if (!expression(value, c.depth + 1, true))
            return;
        c.kind = Kind::Assignment;
        c.target = target;
        c.begin = m_begin;
        c.end = static_cast<std::uint32_t>(m_code.m_instructions.size());
    }

    // Appends the instruction run of an operator node at that depth; m_begin its start. top:
    // the node's result is not an operand of another (a comparison may stand only there).
    bool expression(VLSArithmaticNode* node, std::uint32_t depth, bool top) {
        // Some operands may already be appended when a later one turns out unfit, so on failure
        // the list is cut back to this length.
        const std::size_t start = m_code.m_instructions.size();
        unsigned registers = 0, most = 0;
        if (!operation(node, depth, top, registers, most) || most > kRegisters) {
            m_code.m_instructions.resize(start);
            return false;
        }
        m_begin = static_cast<std::uint32_t>(start);
        return true;
    }

    bool operation(VLSArithmaticNode* node, std::uint32_t depth, bool top, unsigned& registers,
                   unsigned& most) {
        // Writes the operands left to right and then the operator. For a + b * c the run is a, b,
        // c, Product, Sum: three registers at the peak, two after the product and one at the end.
        Op op;
        switch (node->getOperator()) {
        case 0:
            op = Op::Sum;
            break;
        case 1:
            op = Op::Difference;
            break;
        case 2:
            op = Op::Product;
            break;
        case 3:
            op = Op::Quotient;
            break;
        case 4:
            op = Op::Remainder;
            break;
        case 9:
            op = Op::Greater;
            break;
        case 10:
            op = Op::Less;
            break;
        case 21:
            op = Op::LessOrEqual;
            break;
        case 22:
            op = Op::GreaterOrEqual;
            break;
        default:
            return false;
        }
        // A comparison's truth is not a number: as an operand the tree turns it into a value.
        if (op >= Op::Greater && !top)
            return false;
        if (node->getChildCount() != 2)
            return false;
        for (unsigned i = 0; i < 2; ++i)
            if (!operand(peek(node, i), depth + 1, registers, most))
                return false;
        // Quotient and remainder keep their node, because checkDivisor() is called on it at run
        // time.
        Instruction in{op};
        if (op == Op::Quotient || op == Op::Remainder)
            in.divider = node;
        m_code.m_instructions.push_back(in);
        --registers;
        return true;
    }

    // Adds one operand to the run. Whether a constant or variable holds a number is not asked here
    // but when the loop runs, by evaluate() or bind().
    bool operand(VLSNode* node, std::uint32_t depth, unsigned& registers, unsigned& most) {
        if (depth >= kVLSScriptLoweringDepthMax)
            return false;
        note(depth);
        if (auto* constant = exactly<VLSValueNode>(node)) {
            m_code.m_instructions.push_back({Op::Constant, constant, nullptr});
        } else if (auto* variable = exactly<VLSBlockVariableNode>(node)) {
            // Both ways of running read the variable through readCached(), so one without a cached
            // scope cannot be lowered.
            if (!variable->hasCachedScope())
                return false;
            m_code.m_instructions.push_back({Op::Variable, nullptr, variable});
        } else if (auto* arith = exactly<VLSArithmaticNode>(node)) {
            // Leaves one register more, as a leaf does.
            return operation(arith, depth, false, registers, most);
        } else {
            return false;
        }
        ++registers;
        most = std::max(most, registers);
        return true;
    }

    VLSCompiledCode& m_code;
    std::uint32_t m_begin = 0;
    unsigned m_lowered = 0;
};

// Writes the flat form of a lowered loop whose every construct is lowered and whose every
// condition is an expression; leaves it empty otherwise.
class VLSCompiledCode::Flattener {
public:
    explicit Flattener(VLSCompiledCode& code) : m_code(code) {}

    void flatten() {
        // One statement that cannot be written gives up the flat form altogether. The emptied
        // m_flat is what makes run() walk the constructs instead.
        if (!statement(m_code.m_root, true)) {
            m_code.m_flat.clear();
            m_code.m_operands.clear();
            return;
        }
        // Temporaries were numbered from 0 with a marker bit, as the number of operands was not
        // known until now. With 3 operands, marked register 1 becomes 4. Loop counters kept in a
        // or d carry no marker and stay as they are.
        const auto operands = static_cast<std::uint32_t>(m_code.m_operands.size());
        const auto place = [operands](std::uint32_t& r) {
            if (r & kTemporary)
                r = operands + (r & ~kTemporary);
        };
        for (FlatInstruction& f : m_code.m_flat) {
            place(f.a);
            place(f.b);
            place(f.d);
        }
        m_code.m_registers = operands + m_temporaries;
    }

private:
    // Gives an index rather than a reference, because jumps are aimed after further instructions
    // have grown the list.
    std::uint32_t emit(FlatInstruction f) {
        m_code.m_flat.push_back(f);
        return static_cast<std::uint32_t>(m_code.m_flat.size() - 1);
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(m_code.m_flat.size()); }

    // The register of a variable: one per scope and name (bind() checks that they are one
    // variable when the loop starts).
    std::uint32_t variable(VLSBlockVariableNode* node) {
        // A binding is added for the node even when it shares an existing register, so that bind()
        // can compare the slots of all nodes behind that register.
        auto& operands = m_code.m_operands;
        for (std::uint32_t i = 0; i < operands.size(); ++i)
            if (operands[i].variable && operands[i].variable->getScope() == node->getScope() &&
                operands[i].variable->getVariableName() == node->getVariableName()) {
                m_code.m_bindings.push_back({node, i});
                return i;
            }
        operands.push_back({node, nullptr, false});
        m_code.m_bindings.push_back({node, static_cast<std::uint32_t>(operands.size() - 1)});
        return static_cast<std::uint32_t>(operands.size() - 1);
    }
    std::uint32_t constant(VLSValueNode* node) {
        auto& operands = m_code.m_operands;
        // Constants are matched by node, not by value: two nodes that both hold 1 take two
        // registers.
        for (std::uint32_t i = 0; i < operands.size(); ++i)
            if (operands[i].constant == node)
                return i;
        operands.push_back({nullptr, node, false});
        return static_cast<std::uint32_t>(operands.size() - 1);
    }

    // Writes an expression's operators; the last one's result goes to into (a temporary when
    // kTemporary). A comparison is not written: its operands are left in a and b.
    void expression(const Construct& c, std::uint32_t into, Op& last, std::uint32_t& a,
                    std::uint32_t& b) {
        // Replays the postfix run on a stack of register numbers instead of values. Leaves write
        // no instruction; operators read them where they lie. For x = y + x * 2 the stack is y, x,
        // 2: the product goes to temporary 1, then the sum of y and temporary 1 goes to x. Only
        // the last operator writes to the target, so earlier ones still read the old x.
        std::vector<std::uint32_t> stack;
        for (std::uint32_t i = c.begin; i < c.end; ++i) {
            const Instruction& in = m_code.m_instructions[i];
            if (in.op == Op::Constant) {
                stack.push_back(constant(in.constant));
                continue;
            }
            if (in.op == Op::Variable) {
                stack.push_back(variable(in.variable));
                continue;
            }
            b = stack.back();
            stack.pop_back();
            a = stack.back();
            stack.pop_back();
            last = in.op;
            // A comparison stands only at the end of a run, so returning here skips no
            // instruction.
            if (isComparison(in.op))
                return;
            // The height left after both operands are popped numbers the temporary, so it cannot
            // overwrite one still waiting lower on the stack.
            const auto depth = static_cast<std::uint32_t>(stack.size());
            m_temporaries = std::max(m_temporaries, depth + 1);
            const std::uint32_t d =
                i + 1 == c.end && into != kTemporary ? into : kTemporary | depth;
            FlatInstruction arithmetic{Flat::Arithmetic, in.op, a, b, d};
            arithmetic.divider = in.divider;
            emit(arithmetic);
            stack.push_back(d);
        }
        a = stack.back();
    }

    // Writes a jump to be aimed later when the condition does not hold; its index.
    bool condition(std::uint32_t index, std::uint32_t& jump) {
        // Flat code has no instruction that runs a tree node, so a condition of another kind fails
        // the whole flat form.
        const Construct& c = m_code.m_constructs[index];
        if (c.kind != Kind::Expression)
            return false;
        Op last;
        std::uint32_t a = 0, b = 0;
        expression(c, kTemporary, last, a, b);
        // The jump is taken when the condition fails. Op::Sum only fills the field for a truth
        // test, which does not read it.
        jump = isComparison(last) ? emit({Flat::CompareJump, last, a, b})
                                  : emit({Flat::TruthJump, Op::Sum, a});
        return true;
    }

    // Writes a statement; toOut: its result is the one the loop gives (else nobody reads it).
    bool statement(std::uint32_t index, bool toOut) {
        const Construct& c = m_code.m_constructs[index];
        switch (c.kind) {
        case Kind::Tree:
            // A break node stays a tree, so a loop with one among its statements has no flat form
            // and is run by runLoop().
            return false;
        case Kind::Empty:
            if (toOut)
                emit({Flat::ResultUndefined});
            return true;
        case Kind::Expression: {
            // Reads only: nothing to do unless its result is read.
            if (!toOut)
                return true;
            // An expression's run ends in an operator. Unless that is a comparison, the last
            // instruction written is therefore the arithmetic one whose result is wanted.
            Op last;
            std::uint32_t a = 0, b = 0;
            expression(c, kTemporary, last, a, b);
            if (isComparison(last))
                emit({Flat::ResultTruth, last, a, b});
            else
                m_code.m_flat.back().result = true;
            return true;
        }
        case Kind::Assignment: {
            // Kept as an index, since writing the expression may add operands and move the list.
            // The assigned mark makes bind() refuse the flat run while the variable is observed.
            const std::uint32_t slot = variable(c.target);
            m_code.m_operands[slot].assigned = true;
            Op last;
            std::uint32_t a = 0, b = 0;
            expression(c, slot, last, a, b);
            // The operator writing the variable gives the result.
            if (toOut)
                m_code.m_flat.back().result = true;
            return true;
        }
        case Kind::Sequence: {
            // Every statement completes normally here: each result but the last is replaced
            // by the next.
            const unsigned n = c.count;
            // With the flag set, the last child's result is dropped and the one before it counts:
            // of three children that is the second. A single flagged child leaves the result
            // undefined.
            const unsigned firstPart = c.flag && n > 0 ? n - 1 : n;
            if (firstPart == 0 && toOut)
                emit({Flat::ResultUndefined});
            for (unsigned i = 0; i < firstPart; ++i)
                if (!statement(m_code.child(c, i), toOut && i + 1 == firstPart))
                    return false;
            if (c.flag && n > 0 && !statement(m_code.child(c, n - 1), false))
                return false;
            return true;
        }
        case Kind::IfElse: {
            // The order is test, first branch, jump to the end, second branch. A failed test is
            // aimed just past that jump, so it lands on the second branch or, without one, on the
            // undefined result if that is wanted.
            std::uint32_t otherwise;
            if (!condition(m_code.child(c, 0), otherwise) || !statement(m_code.child(c, 1), toOut))
                return false;
            const std::uint32_t skip = emit({Flat::Jump});
            m_code.m_flat[otherwise].target = here();
            if (c.count >= 3) {
                if (!statement(m_code.child(c, 2), toOut))
                    return false;
            } else if (toOut) {
                emit({Flat::ResultUndefined});
            }
            m_code.m_flat[skip].target = here();
            return true;
        }
        case Kind::Loop:
            return loop(c, toOut);
        }
        return false;
    }

    // Writes the test at a loop's end: while the condition holds it counts a round and jumps
    // back to the body.
    bool back(std::uint32_t index, const Construct& loop, std::uint32_t counter,
              std::uint32_t body) {
        // The condition is written out again here, after the copy before the first round, so a
        // repeated round ends in one instruction that tests, counts and jumps.
        const Construct& c = m_code.m_constructs[index];
        if (c.kind != Kind::Expression)
            return false;
        Op last;
        std::uint32_t a = 0, b = 0;
        expression(c, kTemporary, last, a, b);
        FlatInstruction test = isComparison(last) ? FlatInstruction{Flat::CompareBack, last, a, b}
                                                  : FlatInstruction{Flat::TruthBack, Op::Sum, a};
        // In a back jump d names the round counter, not a result register.
        test.d = counter;
        test.target = body;
        test.node = loop.node;
        emit(test);
        return true;
    }

    // A loop with its test at the end: the condition (unless the body comes first) and a round
    // counted, then the body, the update and the test that goes round again.
    bool loop(const Construct& c, bool toOut) {
        // The order is LoopEnter, test, LoopRound, body, update, back test, LoopExit. For i from 0
        // while i < 3, stepping by 1, the first test holds and LoopRound counts 1; the back test
        // counts 2 and 3 and fails once i is 3, so the body runs three times. A body-first loop
        // gets neither the first test nor the update, as in runLoop().
        const std::uint32_t counter = m_code.m_loops++;
        emit({Flat::LoopEnter, Op::Sum, counter});
        std::vector<std::uint32_t> exits;
        std::uint32_t jump;
        if (!c.flag) {
            if (!condition(m_code.child(c, 0), jump))
                return false;
            exits.push_back(jump);
        }
        FlatInstruction round{Flat::LoopRound, Op::Sum, counter};
        round.node = c.node;
        exits.push_back(emit(round));
        const std::uint32_t body = here();
        if (!statement(m_code.child(c, 1), toOut))
            return false;
        if (!c.flag && c.count > 2 && !statement(m_code.child(c, 2), false))
            return false;
        if (!back(m_code.child(c, 0), c, counter, body))
            return false;
        // A failed first test and a refused first round both land on LoopExit or, when the result
        // is not wanted, on whatever follows the loop.
        for (std::uint32_t e : exits)
            m_code.m_flat[e].target = here();
        if (toOut)
            emit({Flat::LoopExit, Op::Sum, counter});
        return true;
    }

    VLSCompiledCode& m_code;
    std::uint32_t m_temporaries = 0;
};

// Gives null for a node that is not exactly a VLSLoopNode, for a loop that stayed a tree, and for
// one in which nothing else was lowered: the root itself counts one, so two are needed.
std::shared_ptr<VLSCompiledCode> VLSCompiledCode::compile(VLSNode* root) {
    if (!exactly<VLSLoopNode>(root))
        return nullptr;
    std::shared_ptr<VLSCompiledCode> code(new VLSCompiledCode());
    Compiler compiler(*code);
    code->m_root = compiler.lower(root, kRootDepth, false);
    if (code->m_constructs[code->m_root].kind != Kind::Loop || compiler.lowered() < 2)
        return nullptr;
    // This may leave m_flat empty; the constructs alone are enough for run().
    Flattener(*code).flatten();
    return code;
}

// Works one instruction run on a small register stack. For 2 + 3 * 4 the registers hold 2, 3 and
// 4; the product puts 12 in register 1 and the sum puts 14 in register 0. False means that an
// operand was not a number; no variable has been written by then, so the caller can start over
// with the tree node.
bool VLSCompiledCode::evaluate(const Construct& c, VLSNumberValue::Form& number, bool& truth,
                               bool& isTruth) const {
    // Kinds and magnitudes in separate registers, left uninitialised: a run writes each register
    // before it reads it.
    struct Registers {
        Registers() {}
        std::uint32_t kind[kRegisters];
        double magnitude[kRegisters];
    } r;
    unsigned top = 0;
    for (std::uint32_t i = c.begin; i < c.end; ++i) {
        const Instruction& in = m_instructions[i];
        if (in.op <= Op::Variable) {
            const VLSObjectValue* value =
                in.op == Op::Constant ? in.constant->getValue() : in.variable->readCached();
            if (!value || value->getType() != VLSObjectValue::Type::Number)
                return false;
            const auto* n = static_cast<const VLSNumberValue*>(value);
            r.kind[top] = n->getKind();
            r.magnitude[top] = n->getMagnitude();
            ++top;
            continue;
        }
        if (isComparison(in.op)) {
            // Comparisons come last, on the only two operands.
            truth = compare(in.op, r.kind, r.magnitude, 0, 1);
            isTruth = true;
            return true;
        }
        // Must come before operate(), which puts its result in the left operand's register.
        if (in.divider)
            in.divider->checkDivisor({r.kind[top - 2], r.magnitude[top - 2]},
                                     {r.kind[top - 1], r.magnitude[top - 1]});
        operate(in.op, r.kind, r.magnitude, top - 2, top - 1, top - 2);
        --top;
    }
    number = {r.kind[0], r.magnitude[0]};
    isTruth = false;
    return true;
}

bool VLSCompiledCode::run(VLSOperand& out) {
    // False means that nothing was run and the caller still has the loop to evaluate. The deepest
    // construct is checked at once: from depth 10 with m_deepest 4, 14 must lie below the limit.
    const unsigned base = VLSNode::s_depth;
    if (base + m_deepest >= kVLSScriptNodeDepthMax || VLSNode::s_unwinding)
        return false;
    ++m_runs;
    // The m_flatRunning test must stand before bind(), which would overwrite the registers of a
    // flat run in progress; a run entered meanwhile walks the constructs. bind() writes no
    // variable, so after it fails the constructs start from unchanged values.
    if (!m_flat.empty() && !m_flatRunning && bind()) {
        ++m_flatRuns;
        m_flatRunning = true;
        runFlat(out);
        m_flatRunning = false;
        return true;
    }
    // A tree node run from here may come back to the same root (a recursive call).
    const unsigned saved = m_base;
    m_base = base;
    runLoop(m_constructs[m_root], out);
    m_base = saved;
    return true;
}

bool VLSCompiledCode::bind() {
    // Loads the registers for one flat run and says whether flat code can be used this time.
    // Slots, observers and value types are looked up afresh before each flat run.
    Registers& s = m_state;
    const std::size_t n = m_operands.size();
    s.block.assign(n, nullptr);
    s.index.assign(n, 0);
    for (const auto& [node, r] : m_bindings) {
        VLSVariableBlock* block;
        std::uint32_t index;
        // Reading finds the variable's slot (and has no other effect).
        node->readCached();
        if (!node->cachedSlot(block, index))
            return false;
        // The first node bound to a register sets its slot. A later node that found another slot
        // would make one register stand for two variables, so the flat run is refused.
        if (!s.block[r]) {
            s.block[r] = block;
            s.index[r] = index;
        } else if (s.block[r] != block || s.index[r] != index) {
            return false;
        }
    }
    s.kind.resize(m_registers);
    s.magnitude.resize(m_registers);
    // Sized for the temporaries too, because runFlat() marks the target register of each
    // arithmetic instruction.
    s.assigned.assign(m_registers, 0);
    s.rounds.assign(m_loops, 0);
    for (std::size_t r = 0; r < n; ++r) {
        const Operand& operand = m_operands[r];
        const VLSObjectValue* value;
        if (operand.constant) {
            value = operand.constant->getValue();
        } else {
            // Two registers on one slot would be two copies of the same variable, and a write to
            // one would not show in the other.
            for (std::size_t other = 0; other < r; ++other)
                if (s.block[other] == s.block[r] && s.index[other] == s.index[r])
                    return false;
            // Without observers nobody can tell when the writes happen.
            if (operand.assigned && s.block[r]->isObserved(s.index[r]))
                return false;
            value = s.block[r]->getValueAtIndex(s.index[r]);
        }
        // Flat code works on numbers only. Checking once is enough, because during the run
        // registers receive nothing but arithmetic results.
        if (!value || value->getType() != VLSObjectValue::Type::Number)
            return false;
        const auto* number = static_cast<const VLSNumberValue*>(value);
        s.kind[r] = number->getKind();
        s.magnitude[r] = number->getMagnitude();
    }
    return true;
}

// Variables live in registers during the run, and their slots are written only after the last
// instruction. The result is also kept aside, a later result replacing an earlier one, and goes
// into out at the end.
void VLSCompiledCode::runFlat(VLSOperand& out) {
    Registers& s = m_state;
    std::uint32_t* const kind = s.kind.data();
    double* const magnitude = s.magnitude.data();
    std::uint8_t* const assigned = s.assigned.data();
    std::uint64_t* const rounds = s.rounds.data();
    enum class Result : std::uint8_t { Undefined, Number, Truth } result = Result::Undefined;
    VLSNumberValue::Form number;
    bool truth = false;
    const FlatInstruction* const code = m_flat.data();
    const auto n = static_cast<std::uint32_t>(m_flat.size());
    for (std::uint32_t pc = 0; pc < n;) {
        const FlatInstruction& f = code[pc];
        switch (f.code) {
        case Flat::Arithmetic:
            // Where the tree would log a division by zero, at the same point.
            if (f.divider)
                f.divider->checkDivisor({kind[f.a], magnitude[f.a]}, {kind[f.b], magnitude[f.b]});
            operate(f.op, kind, magnitude, f.a, f.b, f.d);
            assigned[f.d] = 1;
            if (f.result) {
                result = Result::Number;
                number = {kind[f.d], magnitude[f.d]};
            }
            ++pc;
            break;
        case Flat::CompareBack:
        case Flat::TruthBack: {
            // Counts the coming round on the same counter as LoopRound, so the limit covers the
            // first round and the repeats together. With a limit of 3, the back test that would
            // start round 4 logs and falls out of the loop.
            const bool holds = f.code == Flat::CompareBack
                                   ? compare(f.op, kind, magnitude, f.a, f.b)
                                   : VLSNumberValue::truthOf({kind[f.a], magnitude[f.a]});
            if (!holds) {
                ++pc;
            } else if (++rounds[f.d] > kVLSScriptLoopRoundsMax) {
                f.node->logOnce("stopped after the most rounds a loop may make");
                ++pc;
            } else {
                pc = f.target;
            }
            break;
        }
        case Flat::CompareJump:
            // A condition that holds falls through to the next instruction; one that fails takes
            // the target.
            pc = compare(f.op, kind, magnitude, f.a, f.b) ? pc + 1 : f.target;
            break;
        case Flat::TruthJump:
            pc = VLSNumberValue::truthOf({kind[f.a], magnitude[f.a]}) ? pc + 1 : f.target;
            break;
        case Flat::Jump:
            pc = f.target;
            break;
        case Flat::ResultTruth:
            result = Result::Truth;
            truth = compare(f.op, kind, magnitude, f.a, f.b);
            ++pc;
            break;
        case Flat::ResultUndefined:
            result = Result::Undefined;
            ++pc;
            break;
        case Flat::LoopEnter:
            // An inner loop passes here each time it is entered, so its count starts again in each
            // round of the outer one.
            rounds[f.a] = 0;
            ++pc;
            break;
        case Flat::LoopRound:
            if (++rounds[f.a] > kVLSScriptLoopRoundsMax) {
                f.node->logOnce("stopped after the most rounds a loop may make");
                pc = f.target;
            } else {
                ++pc;
            }
            break;
        case Flat::LoopExit:
            // A round counted is a round run: the count passes the most only after that many.
            if (rounds[f.a] == 0)
                result = Result::Undefined;
            ++pc;
            break;
        }
    }
    switch (result) {
    case Result::Number:
        out.setNumber(number);
        break;
    case Result::Truth:
        out.setTruth(truth);
        break;
    default:
        out.setResult(VLSNode::undefinedResult());
        break;
    }
    // The assigned variables take their last values, as the tree's writes leave them: into the
    // number the slot holds where nobody else can tell, else as a new number (the tree's first
    // write would store one that the later ones write into).
    for (std::size_t r = 0; r < m_operands.size(); ++r) {
        // The mark is set during the run, so a variable whose assignment was jumped over is not
        // written at all. Temporaries lie past m_operands and are not visited.
        if (!assigned[r])
            continue;
        VLSVariableBlock* block = s.block[r];
        if (VLSNumberValue* held = block->numberInPlace(s.index[r], true)) {
            held->set(kind[r], magnitude[r]);
        } else {
            VLSValueRef value = VLSNumberValue::newWithKind(kind[r], magnitude[r]);
            block->setValueAtIndex(value.get(), s.index[r], nullptr, true);
        }
    }
}

// Sets the depth the node would have below its lowered parents, which do not raise the counter
// themselves, and afterwards puts back the base depth.
void VLSCompiledCode::runTree(const Construct& c, VLSOperand& out) {
    VLSNode::s_depth = m_base + c.depth;
    out.formSuffices = c.formSuffices;
    c.node->evaluateOperand(out);
    VLSNode::s_depth = m_base;
}

void VLSCompiledCode::runAt(std::uint32_t index, VLSOperand& out) {
    const Construct& c = m_constructs[index];
    // Nothing lowered is run while unwinding. conditionAt() makes the same test before its
    // shortcut, so conditions end up here as well.
    if (VLSNode::s_unwinding) {
        runTree(c, out);
        return;
    }
    switch (c.kind) {
    case Kind::Tree:
        runTree(c, out);
        return;
    case Kind::Empty:
        out.setResult(VLSNode::undefinedResult());
        return;
    case Kind::Expression: {
        // A variable may hold a number in one round and something else in the next, so the choice
        // between instructions and tree is made anew each time.
        VLSNumberValue::Form number;
        bool truth, isTruth;
        if (!evaluate(c, number, truth, isTruth))
            runTree(c, out);
        else if (isTruth)
            out.setTruth(truth);
        else
            out.setNumber(number);
        return;
    }
    case Kind::Assignment: {
        VLSNumberValue::Form number;
        bool truth, isTruth;
        if (!evaluate(c, number, truth, isTruth)) {
            runTree(c, out);
            return;
        }
        out.setNumber(number);
        if (!c.target->writeNumberInPlace(number, true)) {
            // Observers told of the write run inside the assignment, as in the tree.
            VLSNode::s_depth = m_base + c.depth + 1;
            // Naming the class skips virtual dispatch, which is right because lowerAssignment()
            // accepts only targets of exactly this class.
            c.target->VLSBlockVariableNode::writeNumber(number, nullptr, true);
            VLSNode::s_depth = m_base;
        }
        return;
    }
    case Kind::Sequence:
        runSequence(c, out);
        return;
    case Kind::Loop:
        runLoop(c, out);
        return;
    case Kind::IfElse:
        runIfElse(c, out);
        return;
    }
}

// Takes the truth straight from the registers where it can. If evaluate() fails, runAt() comes to
// the same failure, runs the tree node, and the operand it fills gives the truth.
bool VLSCompiledCode::conditionAt(std::uint32_t index) {
    const Construct& c = m_constructs[index];
    if (c.kind == Kind::Expression && !VLSNode::s_unwinding) {
        VLSNumberValue::Form number;
        bool truth, isTruth;
        if (evaluate(c, number, truth, isTruth))
            return isTruth ? truth : VLSNumberValue::truthOf(number);
    }
    VLSOperand condition;
    runAt(index, condition);
    return condition.isTrue();
}

void VLSCompiledCode::runSequence(const Construct& c, VLSOperand& out) {
    const unsigned n = c.count;
    const unsigned firstPart = c.flag && n > 0 ? n - 1 : n;
    if (firstPart == 0)
        out.setResult(VLSNode::undefinedResult());
    // Each statement writes over out, so the last one run gives the result. A break or continue
    // ends this part with its code and label left in out for the surrounding loop.
    for (unsigned i = 0; i < firstPart; ++i) {
        runAt(child(c, i), out);
        if (!out.isNormal())
            break;
    }
    // The trailing child runs even after a break or continue above. Its result goes to a separate
    // operand, so out keeps what the first part gave.
    if (c.flag && n > 0) {
        VLSOperand trailing;
        runAt(child(c, n - 1), trailing);
    }
}

void VLSCompiledCode::runLoop(const Construct& c, VLSOperand& out) {
    const bool hasUpdate = c.count > 2;
    const bool bodyFirst = c.flag;
    const std::uint32_t condition = child(c, 0), body = child(c, 1);
    std::uint64_t rounds = 0;
    bool ran = false;
    while (bodyFirst || conditionAt(condition)) {
        // The count goes up before the body, so kVLSScriptLoopRoundsMax rounds can run and the
        // next is refused; out then still holds the last round's result.
        if (++rounds > kVLSScriptLoopRoundsMax) {
            c.node->logOnce("stopped after the most rounds a loop may make");
            break;
        }
        runAt(body, out);
        ran = true;
        // A continue, or a break of this loop, becomes a normal result; any break stops.
        bool stop = false;
        // A break whose label is another node's index, or kNoLabel for a return, stops this loop
        // but keeps its code and label in out, so the enclosing constructs see it too.
        if (out.code == VLSCommitResult::kBreak) {
            if (out.label == c.node->getIndex())
                out.setNormal();
            stop = true;
        } else if (out.code == VLSCommitResult::kContinue) {
            out.setNormal();
        }
        if (bodyFirst) {
            // A body-first loop tests only after the body and never runs an update. After a break
            // the condition is not evaluated again.
            if (stop || !conditionAt(condition))
                break;
            continue;
        }
        if (hasUpdate) {
            // The update gets its own operand, so the body's result in out survives it.
            VLSOperand update;
            runAt(child(c, 2), update);
        }
        if (stop)
            break;
    }
    // A loop that ran no round gives undefined, and so does one whose last body left an operand in
    // value form without a value.
    if (!ran || (out.form == VLSOperand::Form::Value && !out.value))
        out.setResult(VLSNode::undefinedResult());
}

// The chosen branch writes into out itself, so a break or continue inside it reaches the
// surrounding sequence and loop unchanged. A failed condition without a second branch gives
// undefined.
void VLSCompiledCode::runIfElse(const Construct& c, VLSOperand& out) {
    if (conditionAt(child(c, 0)))
        runAt(child(c, 1), out);
    else if (c.count >= 3)
        runAt(child(c, 2), out);
    else
        out.setResult(VLSNode::undefinedResult());
}

} // namespace vorlen
