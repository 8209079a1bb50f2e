// Script evaluation against Lua 5.4 on the same algorithms: a loop of 10^7 rounds adding to a
// sum (while i < n: s = s + i; i = i + 1) and recursive fib(25), each written once as a syntax
// tree of the player (built from property dictionaries, as a project file gives them) and once
// as Lua source run through Lua's C API. Prints the two ratios (player time / Lua time), and the
// allocations one more run of each tree makes once the value pools are warm.

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNode.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <lua.hpp>
#include <string>
#include <vector>

namespace {

using namespace vorlen;

// Times two equivalent programs in both engines and compares the times. Tree turns property
// dictionaries into nodes, and Programs uses it to assemble the loop and fib trees and also
// defines the same two functions in a Lua state. The benchmarks and main all reach one shared
// Programs through programs(), so they run the same nodes and the same Lua state. After the timed
// runs, main checks that both engines agree, counts allocations, then divides the times the
// reporter collected by benchmark name.
constexpr int kLoopRounds = 10000000;
constexpr int kFibArgument = 25;

// Nodes added to a manager's table from their properties, named by 1-based identifiers.
class Tree {
public:
    // Only the constructor runs here, with no initWithProperties call, so the nodes a program uses
    // are those added through node().
    Tree() : m_manager(engine::adoptRef(new VLSResourceManager("bench", "", nullptr))) {}

    // Returns the new resource's table index plus one. Children must already have ids, since they
    // are written as a comma-joined text: {3, 4} becomes "3,4" under key 201. With no children
    // that key is left out instead of holding an empty text.
    int node(int code, std::initializer_list<int> children,
             std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes = {}) {
        VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
        d->setObjectForKey(VLSNumber::numberWithLong(code), 1);
        std::string ids;
        for (int id : children)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        if (!ids.empty())
            d->setObjectForKey(VLSString::stringWithString(ids), 201);
        for (const auto& [key, value] : codes)
            d->setObjectForKey(value, key);
        VLSResource* r = m_manager->newResourceWithProperties(d, nullptr, true);
        return static_cast<int>(m_manager->addRuntimeResource(r)) + 1;
    }
    // The constant travels as text with the six decimals of std::to_string, so 2 becomes
    // "0:2.000000"; a fraction finer than a millionth would be lost.
    int number(double v) {
        return node(4005, {},
                    {{301, VLSNumber::numberWithLong(5003)},
                     {302, VLSString::stringWithString("0:" + std::to_string(v))}});
    }
    int var(const char* name) { return node(4007, {}, {{402, VLSString::stringWithString(name)}}); }
    // Same node code as var(), but key 401 ties the name to the node that owns it, here the
    // function body.
    int local(const char* name, int body) {
        return node(
            4007, {},
            {{401, VLSNumber::numberWithLong(body)}, {402, VLSString::stringWithString(name)}});
    }
    // The codes used below are 0 for adding, 1 for subtracting and 10 for less-than.
    int op(int code, int a, int b) {
        return node(4002, {a, b}, {{301, VLSNumber::numberWithLong(code)}});
    }
    int assign(int target, int value) { return node(4003, {target, value}); }
    int function(int body) {
        VLSArray* record = VLSArray::array();
        record->addObject(VLSNumber::numberWithBoolean(false));
        record->addObject(VLSNumber::numberWithLong(body));
        record->addObject(VLSArray::array());
        return node(4005, {}, {{301, VLSNumber::numberWithLong(5008)}, {302, record}});
    }
    // Takes an id from node() and undoes its plus one. The cast gives null if the resource is not
    // a VLSNode, and callers use the result unchecked.
    VLSNode* at(int id) { return dynamic_cast<VLSNode*>(m_manager->getResource(id - 1)); }
    // Reads a variable the loop tree assigned, so loopProgram must have run first.
    double global(const char* name) {
        return m_manager->getInstance()->getLocals().getValueForName(name)->getDouble();
    }

private:
    engine::Ref<VLSResourceManager> m_manager;
};

struct Programs {
    Programs() {
        VLSAutoreleasePool::pushPool();
        // s = 0; i = 0; while (i < n) { s = s + i; i = i + 1; }
        const int init = tree.node(4004, {tree.assign(tree.var("s"), tree.number(0)),
                                          tree.assign(tree.var("i"), tree.number(0))});
        const int body = tree.node(
            4004, {tree.assign(tree.var("s"), tree.op(0, tree.var("s"), tree.var("i"))),
                   tree.assign(tree.var("i"), tree.op(0, tree.var("i"), tree.number(1)))});
        const int loop =
            tree.node(4016, {tree.op(10, tree.var("i"), tree.number(kLoopRounds)), body});
        // The resets are part of the program, so every run starts from zero; without them a second
        // run would find i already at n and skip the loop.
        loopProgram = tree.node(4004, {init, loop});
        // fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
        const int fib = tree.node(4017, {});
        // Makes a fresh parameter node for each use, so no node is shared between two parents.
        auto n = [&] {
            return tree.node(4008, {tree.local("0", fib)},
                             {{401, VLSString::stringWithString("0")}});
        };
        const int base =
            tree.node(4014, {tree.op(10, n(), tree.number(2)), tree.node(4012, {n()})});
        const int recurse = tree.node(
            4012,
            {tree.op(0, tree.node(4013, {tree.function(fib), tree.op(1, n(), tree.number(1))}),
                     tree.node(4013, {tree.function(fib), tree.op(1, n(), tree.number(2))}))});
        // Closes the cycle once both statements exist. Unlike the id text in node(), setChildIds
        // gets zero-based indices: ids 20 and 33 would be passed as 19 and 32.
        tree.at(fib)->setChildIds(
            {static_cast<std::uint32_t>(base - 1), static_cast<std::uint32_t>(recurse - 1)});
        fibProgram = tree.node(4013, {tree.function(fib), tree.number(kFibArgument)});
        VLSAutoreleasePool::popPool();

        lua = luaL_newstate();
        luaL_openlibs(lua);
        // Running this chunk only defines the two global functions, which runLua then finds by
        // name.
        luaL_dostring(lua, "function loop(n) local s = 0 local i = 0 while i < n do s = s + i "
                           "i = i + 1 end return s end "
                           "function fib(n) if n < 2 then return n end "
                           "return fib(n - 1) + fib(n - 2) end");
    }
    ~Programs() { lua_close(lua); }

    double runTree(int id) { return tree.at(id)->evaluate().value->getDouble(); }
    // The call consumes the function and its argument and leaves one result, which is popped after
    // reading, so the stack is level again for the next run. lua_call is unprotected, so the name
    // must be a function the chunk defined.
    double runLua(const char* function, int argument) {
        lua_getglobal(lua, function);
        lua_pushinteger(lua, argument);
        lua_call(lua, 1, 1);
        const double result = lua_tonumber(lua, -1);
        lua_pop(lua, 1);
        return result;
    }

    Tree tree;
    int loopProgram = 0;
    int fibProgram = 0;
    lua_State* lua = nullptr;
};

// Built on the first call and kept until the process ends, so values pooled by earlier runs are
// still there when main counts allocations.
Programs& programs() {
    static Programs* p = new Programs();
    return *p;
}

void BM_TreeLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(programs().runTree(programs().loopProgram));
}
// The fixed count replaces the library's own search for one, and the Lua twin uses the same count.
// main looks the time up by this name, so rename both together.
BENCHMARK(BM_TreeLoop)->Name("tree_loop")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LuaLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(programs().runLua("loop", kLoopRounds));
}
BENCHMARK(BM_LuaLoop)->Name("lua_loop")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TreeFib(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(programs().runTree(programs().fibProgram));
}
BENCHMARK(BM_TreeFib)->Name("tree_fib")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LuaFib(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(programs().runLua("fib", kFibArgument));
}
BENCHMARK(BM_LuaFib)->Name("lua_fib")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorlen::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    Programs& p = programs();
    // Leaves the sum in s for the check below and, even if a filter skipped the benchmarks, warms
    // the pools before counting.
    p.runTree(p.loopProgram);
    // Exact comparison works because both results are whole numbers a double holds exactly:
    // fib(25) is 75025 and the sum of 0 to 9999999 is 49999995000000. A mismatch is printed but
    // does not change the exit status.
    if (p.runTree(p.fibProgram) != p.runLua("fib", kFibArgument) ||
        p.tree.global("s") != p.runLua("loop", kLoopRounds))
        std::printf("scripts: the tree and Lua disagree\n");
    // Warm pools: one more run of each must not allocate.
    const std::uint64_t before = vorlen::bench::allocationCount();
    p.runTree(p.loopProgram);
    // This reading ends the loop's count and starts fib's. Printing waits until the last reading,
    // so its own allocations stay out of both.
    const std::uint64_t afterLoop = vorlen::bench::allocationCount();
    p.runTree(p.fibProgram);
    const std::uint64_t afterFib = vorlen::bench::allocationCount();
    std::printf("scripts: allocations in a warm run: loop %llu, fib %llu\n",
                static_cast<unsigned long long>(afterLoop - before),
                static_cast<unsigned long long>(afterFib - afterLoop));
    const auto ratio = [&](const char* tree, const char* lua) {
        const double l = reporter.seconds(lua);
        // A Lua time of zero yields 0.0 instead of a division by zero, so a printed 0.00 means no
        // usable Lua time, not a fast tree.
        return l > 0 ? reporter.seconds(tree) / l : 0.0;
    };
    std::printf("scripts: ratio loop %.2f (target <= 2), ratio fib %.2f (target <= 2)\n",
                ratio("tree_loop", "lua_loop"), ratio("tree_fib", "lua_fib"));
    benchmark::Shutdown();
    return 0;
}
