/*
 * Splits the command line between two parsers. The loop reads --watch and --scale itself, refuses
 * option names the view does not share, and copies the rest into playArgs for PlayOptions::parse.
 * The window size is checked last, since it needs the surface size from that parser and the scale
 * from this one.
 */
#include "tools/view/ViewOptions.h"

#include <charconv>
#include <cmath>
#include <set>

namespace vorlen::tools {
namespace {

// The whole text as a finite number.
bool parseNumber(const std::string& text, double* value) {
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over here.
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, *value);
    // Comparing the end pointer refuses trailing text such as "2x"; isfinite refuses "inf" and
    // "nan", which from_chars reads as numbers.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(*value);
}

} // namespace

const char* ViewOptions::usage() {
    return "usage: vorlen-view [OPTIONS] PROJECT_DIR\n"
           "\n"
           "Plays a built project (ID_RM.vltf and its pages) in a desktop window on the real\n"
           "clock, with mouse, keyboard and sound. The same loading and drawing as vorlen-play.\n"
           "\n"
           "options (a value follows as the next argument or after \"=\"):\n"
           "  --id ID             project id (default: X of the only X_RM.vltf file in "
           "PROJECT_DIR)\n"
           "  --page NAME         start page (default: the project's own)\n"
           "  --size WxH          surface size in pixels (default 1024x768)\n"
           "  --data DIR          writable directory for databases and saved files (default "
           "./vorlen-data)\n"
           "  --project ID=DIR    make another project known; repeatable\n"
           "  --seed N            seed of the random generator (default: from the clock)\n"
           "  --trace FILE        the trace, JSON lines (default: none)\n"
           "  --log FILE          the engine's log lines (default: standard error)\n"
           "  --scale F           window pixels per surface pixel (default 1)\n"
           "                      e.g. --scale 0.5\n"
           "  --watch             reload the project when one of its files changes\n"
           "  --help, --version\n"
           "\n"
           "mouse and keys:\n"
           "  left button         one finger (down, drag, up), in surface pixels\n"
           "  Ctrl + left button  two fingers, the second mirrored about the centre\n"
           "  Left / A, Right / D a swipe to the left / to the right (Up, Down: upwards, "
           "downwards)\n"
           "  S                   shake (accelerometer samples)\n"
           "  B / F               to the background / back to the foreground\n"
           "  Escape, closing     quit\n"
           "\n"
           "exit: 0 the window was closed or the player stopped itself; 2 bad arguments or no\n"
           "      display; 3 the project could not be loaded (one line naming the file and the "
           "reason)\n";
}

// Works on a local result and moves it to *options at the very end, so a failed parse leaves the
// caller's options as they were.
bool ViewOptions::parse(const std::vector<std::string>& args, ViewOptions* options,
                        std::string* error) {
    ViewOptions result;
    // vorlen-play's options that take a value and mean the same here.
    static const std::set<std::string> shared = {"--id",      "--page", "--size",  "--data",
                                                 "--project", "--seed", "--trace", "--log"};
    std::vector<std::string> playArgs;
    bool haveScale = false;
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Plain arguments such as the project directory, single-dash ones, a bare "--" and the two
        // informational options go on unchanged, which leaves their meaning and messages to
        // PlayOptions::parse.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--" || arg == "--help" ||
            arg == "--version") {
            playArgs.push_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        // Without "=", eq is npos and substr returns the whole argument, so both spellings give
        // the same name.
        const std::string name = arg.substr(0, eq);
        if (name == "--watch") {
            if (eq != std::string::npos)
                return fail("--watch takes no value");
            if (result.watch)
                return fail("--watch given more than once");
            result.watch = true;
            continue;
        }
        if (name == "--scale") {
            std::string value;
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            // Catches "--scale=" as well as "--scale" at the end of the line; in both cases value
            // has stayed empty.
            if (value.empty())
                return fail("--scale needs a value");
            if (haveScale)
                return fail("--scale given more than once");
            haveScale = true;
            // parseNumber has to come first in the condition: the range tests mean something only
            // once it has stored a finite number.
            if (!parseNumber(value, &result.scale) || result.scale < kViewScaleMin ||
                result.scale > kViewScaleMax)
                return fail("bad --scale \"" + value + "\": expected a number from 0.1 to 8");
            continue;
        }
        // Options of scripted runs, such as --events, end here as unknown because they are not in
        // the shared set.
        if (!shared.count(name))
            return fail("unknown option " + name);
        playArgs.push_back(arg);
        // The value travels with its name without being looked at, so one that begins with "--" is
        // not mistaken for an option by this loop. When nothing follows the name, it is passed on
        // alone.
        if (eq == std::string::npos && i + 1 < args.size())
            playArgs.push_back(args[++i]);
    }
    if (!PlayOptions::parse(playArgs, &result.play, error))
        return false;
    // Rounded to whole pixels before the check: 1024x768 at scale 0.5 gives 512x384. A tiny
    // surface at a small scale can round to 0, which the lower limit refuses.
    const double width = std::round(result.play.width * result.scale);
    const double height = std::round(result.play.height * result.scale);
    if (width < 1 || height < 1 || width > kViewWindowSideMax || height > kViewWindowSideMax)
        return fail("the window of " + std::to_string(static_cast<long long>(width)) + "x" +
                    std::to_string(static_cast<long long>(height)) +
                    " pixels (--size times --scale) is outside 1 to " +
                    std::to_string(kViewWindowSideMax) + " pixels a side");
    *options = std::move(result);
    return true;
}

} // namespace vorlen::tools
