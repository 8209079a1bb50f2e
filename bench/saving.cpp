// Saving variables: a project with 10 saved global variables, run frame by frame the way the
// player runs one. Each measured frame writes all 10 (new numbers, through the variable block
// whose observers queue the saves) and steps the scheduler, which writes the batch in one
// transaction to the project's variables database (WAL, synchronous NORMAL, in a temporary save
// directory). Prints p50, p99 and the worst of those frames' latency, and the database
// statements prepared over frames in which nothing changed (the goal is none).

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSSavedVariables.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vorlen;
namespace fs = std::filesystem;

constexpr int kVariables = 10;
constexpr int kWarmFrames = 200;
constexpr int kMeasuredFrames = 5000;
constexpr int kQuietFrames = 5000;

VLSCodeDictionary* device(const char* name, const char* size) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    d->setObjectForKey(VLSString::stringWithString(name), 101);
    d->setObjectForKey(VLSNumber::numberWithBoolean(true), 102);
    d->setObjectForKey(VLSString::stringWithString(size), 103);
    return d;
}

// A project root with its id, one device and the saved variable names.
VLSCodeDictionary* project(const std::vector<std::string>& names) {
    VLSCodeDictionary* devices = VLSCodeDictionary::dictionary();
    devices->setObjectForKey(VLSNumber::numberWithLong(0), 101);
    VLSArray* list = VLSArray::array();
    list->addObject(device("model", "800,400"));
    devices->setObjectForKey(list, 102);
    VLSCodeDictionary* root = VLSCodeDictionary::dictionary();
    root->setObjectForKey(VLSString::stringWithString("bench"), 102);
    root->setObjectForKey(devices, 104);
    VLSArray* saved = VLSArray::array();
    for (const std::string& name : names)
        saved->addObject(VLSString::stringWithString(name));
    root->setObjectForKey(saved, VLSResourceManager::kPropertySavedVariableNames);
    return root;
}

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

} // namespace

int main() {
    char scratch[] = "/tmp/vorlen-bench-saving-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("saving: mkdtemp");
        return 1;
    }
    const std::string root = scratch;
    fs::create_directories(root + "/project");
    // The save directory exists already (without a host the player cannot create it).
    fs::create_directories(root + "/data/bench");
    VLSPlatform::sharedPlatform()->setWritablePath(root + "/data");
    VLSAutoreleasePool::pushPool();

    std::vector<std::string> names;
    for (int i = 0; i < kVariables; ++i)
        names.push_back("saved" + std::to_string(i));
    auto* manager = new VLSResourceManager("bench", (root + "/project").c_str(), nullptr);
    if (!manager->initWithProperties(project(names))) {
        std::printf("saving: the project does not load: %s\n", manager->getLoadError().c_str());
        return 1;
    }
    VLSVariableBlock& globals = manager->getInstance()->getLocals();
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    auto frame = [&] {
        scheduler.beginFrame();
        scheduler.step(1.0f / 60.0f);
    };

    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    std::uint64_t written = 0;
    for (int f = 0; f < kWarmFrames + kMeasuredFrames; ++f) {
        const std::uint64_t statements = VLSDBManager::getStatementCount();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kVariables; ++i) {
            VLSValueRef value = VLSNumberValue::newWithDouble(f * 100.0 + i + 0.5);
            globals.setValueForName(value.get(), names[static_cast<std::size_t>(i)], nullptr, true);
        }
        frame();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (f >= kWarmFrames) {
            micros.push_back(us);
            written += VLSDBManager::getStatementCount() - statements;
        }
    }

    // Frames in which nothing changed: no write at all, and a write of the value a variable
    // already holds (which the block ignores).
    const std::uint64_t before = VLSDBManager::getStatementCount();
    for (int f = 0; f < kQuietFrames; ++f) {
        VLSObjectValue* same = globals.getValueForName(names[0]);
        globals.setValueForName(same, names[0], nullptr, true);
        frame();
    }
    const std::uint64_t quiet = VLSDBManager::getStatementCount() - before;

    // The last batch is what the database holds.
    bool stored = true;
    VLSEnvDBManager store("gv", manager->getVariablesConnection());
    VLSEnvDBManager* database = manager->getVariablesConnection() ? &store : nullptr;
    for (int i = 0; i < kVariables; ++i) {
        VLSNumberValue expected;
        expected.setDouble((kWarmFrames + kMeasuredFrames - 1) * 100.0 + i + 0.5);
        const auto text =
            database ? database->getString(names[static_cast<std::size_t>(i)]) : std::nullopt;
        stored = stored && text && *text == VLSSavedVariables::savedText(&expected);
    }

    std::printf("saving: %d frames of %d changed saved variables: p50 %.1f us, p99 %.1f us, "
                "worst %.1f us (target p99 <= 100 us); %.1f statements a frame\n",
                kMeasuredFrames, kVariables, percentile(micros, 0.5), percentile(micros, 0.99),
                *std::max_element(micros.begin(), micros.end()),
                static_cast<double>(written) / kMeasuredFrames);
    std::printf("saving: %d frames with nothing changed: %llu database statements (target 0)\n",
                kQuietFrames, static_cast<unsigned long long>(quiet));
    if (!stored)
        std::printf("saving: the database does not hold the last batch\n");

    manager->release();
    VLSAutoreleasePool::popPool();
    fs::remove_all(root);
    return stored ? 0 : 1;
}
