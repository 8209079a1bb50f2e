// vorlen-view: plays a project in a desktop window with mouse, keyboard and sound.

#include "tools/view/ViewOptions.h"
#include "tools/view/ViewRun.h"

#include <iostream>
#include <string>
#include <vector>

// Bad options end with status 2 and one line on standard error before a run begins. Usage and
// version go to standard output with status 0; when both are asked for, only the usage is printed.
int main(int argc, char** argv) {
    using vorlen::tools::ViewOptions;
    using vorlen::tools::ViewRun;
    ViewOptions options;
    std::string error;
    if (!ViewOptions::parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::cerr << "vorlen-view: " << error << " (see vorlen-view --help)\n";
        return 2;
    }
    if (options.play.help) {
        std::cout << ViewOptions::usage();
        return 0;
    }
    if (options.play.version) {
        std::cout << "vorlen-view " << VORLEN_VIEW_VERSION << "\n";
        return 0;
    }
    return ViewRun::run(options, std::cerr);
}
