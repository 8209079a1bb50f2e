// vorlen-play: runs a project headless with scripted input, a trace and snapshots.

#include "tools/play/PlayOptions.h"
#include "tools/play/PlayRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using vorlen::tools::PlayOptions;
    using vorlen::tools::PlayRun;
    // Has to come before the first use of the standard streams to have a defined effect.
    std::ios::sync_with_stdio(false);
    PlayOptions options;
    std::string error;
    if (!PlayOptions::parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::cerr << "vorlen-play: " << error << " (see vorlen-play --help)\n";
        return PlayRun::kExitUsage;
    }
    // Help is tested before the version, so with both set only the usage is printed. Either one
    // ends the program before PlayRun starts, with status 0.
    if (options.help) {
        std::cout << PlayOptions::usage();
        return PlayRun::kExitOk;
    }
    if (options.version) {
        std::cout << "vorlen-play " << VORLEN_PLAY_VERSION << "\n";
        return PlayRun::kExitOk;
    }
    return PlayRun::run(options, std::cout, std::cerr);
}
