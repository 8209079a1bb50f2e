#pragma once

// The command line of vorlen-view: the options of vorlen-play that make sense in a window
// (--id --page --size --data --project --seed --trace --log), read by vorlen-play's own parser
// with the same rules and messages, plus --scale F (window pixels per surface pixel) and --watch
// (reload the project when its files change). vorlen-play's options for scripted, simulated runs
// (--events --until --fps --snapshot --snapshot-every --import-image) are unknown options here.
//
// Decisions:
//  - --scale is a number from kViewScaleMin to kViewScaleMax; the window it makes is at most
//    kViewWindowSideMax pixels a side (a larger one would fail to open on most displays).
//  - A --watch given twice is a bad argument, as every other option that is not repeatable.

#include "tools/play/PlayOptions.h"
#include "vorlen/core/VLSLimits.h"

#include <string>
#include <vector>

namespace vorlen::tools {

struct ViewOptions {
    // --id --page --size --data --project --seed --trace --log, --help and --version.
    PlayOptions play;
    double scale = 1.0;
    bool watch = false;

    // Parses the arguments after the program name. False with a one-line reason in *error (no
    // program name, no newline).
    static bool parse(const std::vector<std::string>& args, ViewOptions* options,
                      std::string* error);
    // The usage text printed by --help, ending with a newline.
    static const char* usage();
};

} // namespace vorlen::tools
