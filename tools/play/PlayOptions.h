#pragma once

// The command line of vorlen-play: options first or last, one project folder. Each option takes
// its value as the next argument or after "=" ("--fps 30", "--fps=30").
//
// Decisions:
//  - --data gets a trailing "/" when it has none: the player joins file names straight onto it.
//  - --until, --snapshot times and --snapshot-every intervals are finite and not negative; the
//    interval is above 0. --fps is a whole number from 1 to kPlayFpsMax.
//  - --size is W x H whole pixels, each from 1 to the render target limits, so that every
//    snapshot of the surface can be drawn.
//  - --seed takes any whole number a long holds (negative included), as srand48 does.
//  - A second PROJECT_DIR, an option given twice that is not repeatable, and an empty value are
//    bad arguments.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::tools {

struct PlayOptions {
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;
    static constexpr int kDefaultFps = 60;
    // Simulated seconds run without events, and after the last event.
    static constexpr double kDefaultRunWithoutEvents = 5.0;
    static constexpr double kDefaultRunAfterLastEvent = 1.0;
    static constexpr const char* kDefaultDataDirectory = "./vorlen-data/";

    struct Snapshot {
        double time = 0.0;
        std::string file;
    };

    std::string projectDirectory;
    std::string projectId;
    std::string startPage;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string dataDirectory = kDefaultDataDirectory;
    // Further projects: id and directory, in the order given.
    std::vector<std::pair<std::string, std::string>> projects;
    std::string eventsFile;
    std::optional<double> until;
    int fps = kDefaultFps;
    std::optional<long> seed;
    std::string traceFile;
    std::vector<Snapshot> snapshots;
    // --snapshot-every: interval (0 = none) and folder.
    double snapshotInterval = 0.0;
    std::string snapshotDirectory;
    std::string importImage;
    std::string logFile;
    // --audio: the WAV file the mix of the run is written to (empty: none).
    std::string audioFile;
    bool help = false;
    bool version = false;

    // Parses the arguments after the program name. False with a one-line reason in *error (no
    // program name, no newline) for anything the command line cannot mean.
    static bool parse(const std::vector<std::string>& args, PlayOptions* options,
                      std::string* error);
    // The usage text printed by --help, ending with a newline.
    static const char* usage();
};

} // namespace vorlen::tools
