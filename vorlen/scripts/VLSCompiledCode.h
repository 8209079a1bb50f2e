#pragma once

// A syntax tree lowered to a compact form on its first evaluation. The statements a loop runs
// become constructs over pre-resolved nodes, and number expressions (constants, project and
// symbol variables, +, -, *, /, % and the four comparisons) become short instruction runs that
// compute on number forms, with no value objects and no node dispatch. The tree stays the
// loaded form and the fallback: a node the lowering does not cover runs as a tree node, and an
// expression whose operands turn out not to be plain numbers when it runs is evaluated by its
// tree (the lowered run only reads, so nothing has happened yet).
//
// A loop whose every statement is lowered also gets a flat form: one instruction array with
// jumps over registers, the variables it reads and assigns among them. When every operand holds
// a plain number and no assigned variable has observers, nothing but the loop runs until it
// ends, so it runs flat: the numbers live in registers and go back to their variables at the
// end (as the last write of each would leave them).
//
// The lowered form gives exactly what the tree gives: the same results, writes, notifications
// and log lines, in the same order. The depth bound is kept by counting each node's depth
// statically: a run starts only when the deepest node of the form is within the bound (else the
// tree runs), tree nodes and variable writes run with the depth the tree would give them, and
// once the bound makes everything unwind every construct gives way to its tree node, which
// refuses as the tree does.

#include "vorlen/scripts/VLSNumberValue.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vorlen {

class VLSArithmaticNode;
class VLSBlockVariableNode;
class VLSNode;
class VLSValueNode;
class VLSVariableBlock;
struct VLSOperand;

class VLSCompiledCode {
public:
    // The lowered form of a loop node; null when nothing below it has a lowered form.
    static std::shared_ptr<VLSCompiledCode> compile(VLSNode* root);

    // Whether nodes lower their trees (true unless turned off): off, every node runs as a tree.
    static bool isEnabled() { return s_enabled; }
    static void setEnabled(bool on) { s_enabled = on; }

    // Runs the root (already entered under the depth bound) as its own evaluation would, its
    // result in out. False, with nothing run, when the form's deepest node would pass the bound
    // from here: the caller runs the tree.
    bool run(VLSOperand& out);
    // Runs made, and those of them made flat (for tests and diagnostics).
    std::uint64_t runs() const { return m_runs; }
    std::uint64_t flatRuns() const { return m_flatRuns; }

    // The operators of number expressions.
    enum class Op : std::uint8_t {
        Constant,
        Variable,
        Sum,
        Difference,
        Product,
        Quotient,
        Remainder,
        Greater,
        Less,
        LessOrEqual,
        GreaterOrEqual,
    };

    // The rules of the operators on number forms (kinds and magnitudes in separate arrays), with
    // the short way for two finite operands: the rule's own first case for +, -, * and the
    // comparisons; / and % always go through the rules.
    static void operate(Op op, std::uint32_t* kind, double* magnitude, std::uint32_t a,
                        std::uint32_t b, std::uint32_t d) {
        const bool finite =
            kind[a] == VLSNumberValue::kFinite && kind[b] == VLSNumberValue::kFinite;
        const VLSNumberValue::Form x{kind[a], magnitude[a]}, y{kind[b], magnitude[b]};
        VLSNumberValue::Form result;
        switch (op) {
        case Op::Sum:
            result = finite
                         ? VLSNumberValue::Form{VLSNumberValue::kFinite, x.magnitude + y.magnitude}
                         : VLSNumberValue::sum(x, y);
            break;
        case Op::Difference:
            result = finite
                         ? VLSNumberValue::Form{VLSNumberValue::kFinite, x.magnitude - y.magnitude}
                         : VLSNumberValue::difference(x, y);
            break;
        case Op::Product:
            result = finite
                         ? VLSNumberValue::Form{VLSNumberValue::kFinite, x.magnitude * y.magnitude}
                         : VLSNumberValue::product(x, y);
            break;
        case Op::Quotient:
            result = VLSNumberValue::quotient(x, y);
            break;
        default:
            result = VLSNumberValue::remainder(x, y);
            break;
        }
        kind[d] = result.kind;
        magnitude[d] = result.magnitude;
    }

    // A comparison's truth; <= is > inverted and >= is < inverted, as for values.
    static bool compare(Op op, const std::uint32_t* kind, const double* magnitude, std::uint32_t a,
                        std::uint32_t b) {
        const bool finite =
            kind[a] == VLSNumberValue::kFinite && kind[b] == VLSNumberValue::kFinite;
        const VLSNumberValue::Form x{kind[a], magnitude[a]}, y{kind[b], magnitude[b]};
        switch (op) {
        case Op::Greater:
            return finite ? x.magnitude > y.magnitude : VLSNumberValue::greater(x, y);
        case Op::Less:
            return finite ? x.magnitude < y.magnitude : VLSNumberValue::less(x, y);
        case Op::LessOrEqual:
            return !(finite ? x.magnitude > y.magnitude : VLSNumberValue::greater(x, y));
        default:
            return !(finite ? x.magnitude < y.magnitude : VLSNumberValue::less(x, y));
        }
    }

private:
    // Empty: a plain node (an empty statement, undefined).
    enum class Kind : std::uint8_t { Tree, Empty, Expression, Assignment, Sequence, Loop, IfElse };
    // A number expression in postfix order: operands, then operators on the last two.
    struct Instruction {
        Op op;
        VLSValueNode* constant = nullptr;
        VLSBlockVariableNode* variable = nullptr;
        // / and %: the operator node, which logs a division by zero.
        VLSArithmaticNode* divider = nullptr;
    };
    struct Construct {
        Kind kind = Kind::Tree;
        // The flag the tree's parent passes to this node (its number form suffices).
        bool formSuffices = false;
        // Sequence: the trailing effect; loop: body first.
        bool flag = false;
        // Depth counted before this node enters, from the root's children (0).
        std::uint32_t depth = 0;
        VLSNode* node = nullptr;
        // Assignment: the variable written.
        VLSBlockVariableNode* target = nullptr;
        // Expression and assignment: the instruction run [begin, end).
        std::uint32_t begin = 0, end = 0;
        // Sequence, loop, if-else: the children, [first, first + count) of m_children.
        std::uint32_t first = 0, count = 0;
    };

    // The flat form's instructions. Registers: the bound operands first, then temporaries.
    enum class Flat : std::uint8_t {
        // r[d] = r[a] op r[b] (op one of +, -, *, /, %).
        Arithmetic,
        // Jumps to target unless r[a] op r[b] holds (op a comparison).
        CompareJump,
        // Jumps to target unless r[a] is true.
        TruthJump,
        Jump,
        // A loop's test at its end: unless r[a] op r[b] holds (r[a] is true), goes on to the
        // next instruction; else counts a round of loop d and jumps back to target, or past the
        // most rounds a loop may make logs once (through node) and goes on.
        CompareBack,
        TruthBack,
        // The result: the truth of r[a] op r[b]; undefined (an arithmetic instruction marked
        // result gives its number).
        ResultTruth,
        ResultUndefined,
        // Loop a's round counter back to 0.
        LoopEnter,
        // Counts a round of loop a; past the most rounds a loop may make, logs once (through
        // node) and jumps to target.
        LoopRound,
        // The result is undefined when loop a made no round.
        LoopExit,
    };
    struct FlatInstruction {
        Flat code;
        Op op = Op::Sum;
        std::uint32_t a = 0, b = 0, d = 0, target = 0;
        VLSNode* node = nullptr;
        // Arithmetic with / or %: the operator node, which logs a division by zero.
        VLSArithmaticNode* divider = nullptr;
        // Arithmetic: its number is the result.
        bool result = false;
    };
    // A register of the flat form bound to an operand: a variable (its node, checked against
    // the others naming it) or a constant.
    struct Operand {
        VLSBlockVariableNode* variable = nullptr;
        VLSValueNode* constant = nullptr;
        bool assigned = false;
    };

    class Compiler;
    class Flattener;

    // Evaluates an expression construct's run: false when an operand is not a plain number. A
    // comparison (always last) gives a truth, the others a number.
    bool evaluate(const Construct& c, VLSNumberValue::Form& number, bool& truth,
                  bool& isTruth) const;
    // Runs a construct where its tree parent evaluates the node.
    void runAt(std::uint32_t index, VLSOperand& out);
    // The truth of a construct in a condition's place.
    bool conditionAt(std::uint32_t index);
    // The node of a construct run as a tree, with the depth the tree would give it.
    void runTree(const Construct& c, VLSOperand& out);
    void runSequence(const Construct& c, VLSOperand& out);
    void runLoop(const Construct& c, VLSOperand& out);
    void runIfElse(const Construct& c, VLSOperand& out);
    std::uint32_t child(const Construct& c, std::uint32_t i) const {
        return m_children[c.first + i];
    }

    // Loads the bound registers from their operands: false when one is not a plain number, an
    // assigned variable has observers, or two registers turn out to share a variable.
    bool bind();
    // Runs the flat form on the bound registers, its result in out, and stores the assigned
    // registers back.
    void runFlat(VLSOperand& out);

    inline static bool s_enabled = true;

    std::vector<Construct> m_constructs;
    std::vector<std::uint32_t> m_children;
    std::vector<Instruction> m_instructions;
    std::uint32_t m_root = 0;
    // The deepest depth of any node the form evaluates or reads, counted as Construct::depth.
    std::uint32_t m_deepest = 0;
    // The depth counted when the run started (the root's).
    unsigned m_base = 0;

    std::vector<FlatInstruction> m_flat;
    std::vector<Operand> m_operands;
    // Every variable node of the flat form with its register.
    std::vector<std::pair<VLSBlockVariableNode*, std::uint32_t>> m_bindings;
    // A flat run is under way.
    bool m_flatRunning = false;
    std::uint64_t m_runs = 0;
    std::uint64_t m_flatRuns = 0;
    std::uint32_t m_registers = 0;
    std::uint32_t m_loops = 0;
    // The state of a flat run (one at a time: a flat run calls nothing that could start
    // another).
    struct Registers {
        std::vector<std::uint32_t> kind;
        std::vector<double> magnitude;
        std::vector<std::uint8_t> assigned;
        std::vector<std::uint64_t> rounds;
        // Where each bound variable's value lives.
        std::vector<VLSVariableBlock*> block;
        std::vector<std::uint32_t> index;
    } m_state;
};

} // namespace vorlen
