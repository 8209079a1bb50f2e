/*
 * Checks the JSON lines of a play trace: how times and audio fields are written, in which order
 * lines come out, and what is left in the file after a crash. Events reported before begin are
 * held back and follow the start line; stop closes the trace for good. The crash case runs in a
 * forked child, because the signal has to end a real process.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/play/TraceWriter.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlen::tools {
namespace {

using Op = engine::SimAudio::Op;

// A tiny negative time such as -1e-7 rounds to zero at three decimals, where ordinary formatting
// would keep the sign and print -0.000. Other times are rounded, not cut: 0.0166667 becomes 0.017.
TEST(TraceWriter, TimesHaveThreeDecimalsAndNoNegativeZero) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0.000"},       {-0.0, "0.000"},      {-1e-7, "0.000"},      {1.05, "1.050"},
        {0.0166667, "0.017"}, {5.0000004, "5.000"}, {123.4564, "123.456"},
    };
    for (const auto& [t, text] : cases)
        EXPECT_EQ(TraceWriter::formatTime(t), text) << t;
}

TEST(TraceWriter, AudioLinesCarryTheFieldsOfTheirOperation) {
    auto call = [](Op op, std::string path = {}, bool loop = false, unsigned id = 0,
                   bool all = false, double value = 0.0) {
        engine::SimAudio::Call c;
        c.op = op;
        c.path = std::move(path);
        c.loop = loop;
        c.id = id;
        c.all = all;
        c.value = value;
        return c;
    };
    // The expected texts are bare fields without braces or time. Each operation shows just the
    // fields it uses: value appears as seconds or as volume, "all" takes the place of the id, and
    // quotes inside a path are escaped.
    const std::vector<std::pair<engine::SimAudio::Call, std::string>> cases = {
        {call(Op::PlayMusic, "a \"b\".wav", true),
         R"("op":"playMusic","path":"a \"b\".wav","loop":true)"},
        {call(Op::PlayEffect, "e.wav", false, 3),
         R"("op":"playEffect","path":"e.wav","loop":false,"id":3)"},
        {call(Op::StopMusic), R"("op":"stopMusic")"},
        {call(Op::SeekMusic, "", false, 0, false, 2.5), R"("op":"seekMusic","seconds":2.5)"},
        {call(Op::MusicVolume, "", false, 0, false, 0.25), R"("op":"musicVolume","volume":0.25)"},
        {call(Op::EffectsVolume, "", false, 0, false, 1.0), R"("op":"effectsVolume","volume":1)"},
        {call(Op::PauseEffect, "", false, 7), R"("op":"pauseEffect","id":7)"},
        {call(Op::ResumeEffect, "", false, 0, true), R"("op":"resumeEffect","all":true)"},
        {call(Op::UnloadEffect, "x.wav"), R"("op":"unloadEffect","path":"x.wav")"},
    };
    for (const auto& [c, fields] : cases)
        EXPECT_EQ(TraceWriter::audioFields(c), fields);
}

TEST(TraceWriter, StartComesFirstAndNothingFollowsTheStop) {
    TraceWriter trace;
    engine::HostCall call{"com/x/Y", "notify", {engine::JavaValue::string("hi")}};
    trace.host(0.0, call);
    trace.page(0.0, "willEnter", "p1");
    std::ostringstream out;
    EXPECT_EQ(out.str(), "");
    // Both events above were reported before this call, yet the start line must come before them.
    trace.begin(&out, 0.0, "book", "p1");
    trace.snapshot(1.25, "a.png");
    trace.stop(2.0, "end");
    // This event comes after the stop, so it must leave no line in the expected text.
    trace.page(2.0, "didExit", "p1");
    EXPECT_TRUE(trace.hasStopped());
    EXPECT_EQ(out.str(), "{\"t\":0.000,\"ev\":\"start\",\"project\":\"book\",\"page\":\"p1\"}\n"
                         "{\"t\":0.000,\"ev\":\"host\",\"class\":\"com/x/Y\",\"method\":\"notify\","
                         "\"args\":[\"hi\"]}\n"
                         "{\"t\":0.000,\"ev\":\"page\",\"phase\":\"willEnter\",\"name\":\"p1\"}\n"
                         "{\"t\":1.250,\"ev\":\"snapshot\",\"file\":\"a.png\"}\n"
                         "{\"t\":2.000,\"ev\":\"stop\",\"reason\":\"end\"}\n");
}

TEST(TraceWriter, EachLineIsFlushedAndAFatalSignalAddsACrashStop) {
    test::ScratchFolder scratch;
    const std::string path = scratch.file("trace.jsonl");
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        TraceWriter trace;
        trace.begin(&file, 0.0, "p", "p1");
        trace.armCrashStop(path);
        // The signal kills the child before the destructor of its file stream can run, so this
        // line reaches the file only if it is flushed as it is written.
        trace.page(1.5, "willEnter", "p1");
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child must die of the signal itself: a handler that swallowed it would let the child go
    // on to its normal exit with 0, and this check would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // No time is given for the crash, so the stop line repeats that of the last event, 1.500.
    EXPECT_EQ(test::readBytes(path),
              "{\"t\":0.000,\"ev\":\"start\",\"project\":\"p\",\"page\":\"p1\"}\n"
              "{\"t\":1.500,\"ev\":\"page\",\"phase\":\"willEnter\",\"name\":\"p1\"}\n"
              "{\"t\":1.500,\"ev\":\"stop\",\"reason\":\"crash\",\"signal\":\"SIGSEGV\"}\n");
}

} // namespace
} // namespace vorlen::tools
