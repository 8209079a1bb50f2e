/*
 * Turns the command-line arguments into a PlayOptions record and holds the help text. parse walks
 * the arguments once, sorting each into a flag, the project folder or an option with a value, then
 * checks the value with the small helpers above it or with parseWhole. Everything is gathered in a
 * local record that starts from the defaults and reaches the caller only if all arguments pass, so
 * a failure leaves the caller's options as they were. The first problem found ends the parsing
 * with its reason in the error string.
 */
#include "tools/play/PlayOptions.h"

#include "engine/base/Limits.h"
#include "tools/play/NumberText.h"
#include "vorlen/core/VLSLimits.h"

#include <charconv>
#include <cmath>
#include <set>

namespace vorlen::tools {
namespace {

// Shared by --until, the snapshot times and the snapshot interval. The finite test is needed
// because std::from_chars reads "inf" as a double, and infinity would pass the test for 0 or more.
bool parseSeconds(const std::string& text, double* value) {
    return parseWhole(text, value) && std::isfinite(*value) && *value >= 0.0;
}

bool parseSize(const std::string& text, int* width, int* height) {
    // Splits at the first 'x': "800x600" gives 800 and 600. In "800x600x2" the second part is
    // "600x2", which is not wholly a number, and "800x" leaves an empty part; both are refused.
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    long long w = 0, h = 0;
    if (!parseWhole(text.substr(0, x), &w) || !parseWhole(text.substr(x + 1), &h))
        return false;
    // The order counts: the product is formed only once both sides are known to be within the side
    // limit, so huge input never reaches the multiplication. The narrowing to int further down
    // relies on the same checks.
    if (w < 1 || h < 1 || w > engine::kRenderTargetSideMax || h > engine::kRenderTargetSideMax ||
        w * h > engine::kRenderTargetPixelsMax)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// "KEY=VALUE" with both parts present.
bool splitPair(const std::string& text, std::string* key, std::string* value) {
    // Only the first '=' separates, so the value may hold more of them: "2=a=b.png" gives "2" and
    // "a=b.png". An empty key or value is refused, and the outputs are then left untouched.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
        return false;
    *key = text.substr(0, eq);
    *value = text.substr(eq + 1);
    return true;
}

} // namespace

// Returns a string literal, which the caller must not free. The defaults and option names in it
// are typed by hand, so a change to the constants in PlayOptions or to the options parse knows has
// to be repeated here.
const char* PlayOptions::usage() {
    return "usage: vorlen-play [OPTIONS] PROJECT_DIR\n"
           "\n"
           "Plays a built project (ID_RM.vltf and its pages; a JSON form is built first with\n"
           "\"vorlen-vltf build SRC DEST\") headless on a simulated clock with scripted input, "
           "and\n"
           "writes a trace of what the player did (JSON lines) and PNG snapshots. The same\n"
           "project, events, seed and fps give the same trace and pictures on every run.\n"
           "\n"
           "options (a value follows as the next argument or after \"=\"):\n"
           "  --id ID             project id (default: X of the only X_RM.vltf file in "
           "PROJECT_DIR)\n"
           "                      e.g. --id book\n"
           "  --page NAME         start page (default: the project's own)\n"
           "                      e.g. --page p2   (plays book_SYM_p2.vltf first)\n"
           "  --size WxH          surface size in pixels (default 1024x768)\n"
           "                      e.g. --size 800x600\n"
           "  --data DIR          writable directory for databases and saved files (default "
           "./vorlen-data)\n"
           "                      e.g. --data /tmp/book-data\n"
           "  --project ID=DIR    make another project known; repeatable\n"
           "                      e.g. --project extras=../extras\n"
           "  --events FILE       timed input ('-' reads standard input), below\n"
           "                      e.g. --events tour.txt\n"
           "  --until SECONDS     simulated seconds to run (default: 1 s after the last event, "
           "5 s without events)\n"
           "                      e.g. --until 3.5\n"
           "  --fps N             frames per simulated second (default 60)\n"
           "                      e.g. --fps 30\n"
           "  --seed N            seed of the random generator (default: from the clock)\n"
           "                      e.g. --seed 42\n"
           "  --trace FILE        the trace, JSON lines (default: standard output)\n"
           "                      e.g. --trace run.jsonl\n"
           "  --snapshot T=FILE   render the screen at simulated time T to a PNG; repeatable\n"
           "                      e.g. --snapshot 2=shots/page1.png\n"
           "  --snapshot-every S=DIR  a PNG every S simulated seconds into DIR "
           "(frame-NNNNN.png)\n"
           "                      e.g. --snapshot-every 0.5=frames\n"
           "  --import-image FILE what camera and photo-library imports return\n"
           "                      e.g. --import-image photo.png\n"
           "  --log FILE          the engine's log lines (default: standard error)\n"
           "                      e.g. --log run.log\n"
           "  --audio FILE        mix what the audio engine plays into a WAV file, in simulated "
           "time\n"
           "                      e.g. --audio run.wav\n"
           "  --help, --version\n"
           "\n"
           "events file: one event a line, times in simulated seconds, points in surface pixels\n"
           "from the top left, '#' starts a comment:\n"
           "  0.5 tap 100 200                 1.0 swipe 600 400 100 400 0.3\n"
           "  2.0 touch began 1 100 200       2.1 touch ended 1 100 200\n"
           "  2.5 accel 0.1 -0.9 0.0          3.0 notify someMessage\n"
           "  3.5 ui-touch began 1            4.0 edit-done 1 some text\n"
           "  4.5 background                  5.0 foreground\n"
           "  5.5 snapshot page2.png          6.0 quit\n"
           "\n"
           "examples:\n"
           "  vorlen-play --until 3 --snapshot 2=page1.png mybook\n"
           "  vorlen-play --events tour.txt --trace tour.jsonl --size 800x600 mybook\n"
           "\n"
           "exit: 0 the run completed or the player stopped itself; 2 bad arguments;\n"
           "      3 the project could not be loaded (one line naming the file and the reason)\n";
}

// One branch per option, in one function so that every option's rules read in one place.
bool PlayOptions::parse(const std::vector<std::string>& args, PlayOptions* options,
                        std::string* error) {
    PlayOptions result;
    // Names of the options given so far, without the repeatable ones, for refusing a second use.
    std::set<std::string> seen;
    bool haveProject = false;
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };

    // The body moves i on as well when an option takes the next argument as its value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Parsing goes on after --help and --version, so a bad argument elsewhere on the line
        // still makes the whole call fail.
        if (arg == "--help") {
            result.help = true;
            continue;
        }
        if (arg == "--version") {
            result.version = true;
            continue;
        }
        // Whatever does not start with "--" is taken for the project folder, as is a bare "--" at
        // first. The test inside then turns away "--" and single-dash words such as "-v", while
        // "-" alone passes as a folder name.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
            if (!arg.empty() && arg[0] == '-' && arg != "-")
                return fail("unknown option " + arg);
            if (haveProject)
                return fail("more than one project folder (\"" + result.projectDirectory +
                            "\" and \"" + arg + "\")");
            if (arg.empty())
                return fail("the project folder is empty");
            result.projectDirectory = arg;
            haveProject = true;
            continue;
        }

        std::string name = arg, value;
        bool haveValue = false;
        // Splits at the first '=' only, leaving the rest to the option: "--snapshot=2=a.png"
        // becomes the name "--snapshot" and the value "2=a.png", which splitPair later cuts into
        // "2" and "a.png".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            haveValue = true;
        }
        // Has to match the branches below: a name listed here without a branch would be accepted
        // and ignored, and a branch whose name is not listed is never reached.
        static const std::set<std::string> known = {
            "--id",       "--page",           "--size",         "--data", "--project",
            "--events",   "--until",          "--fps",          "--seed", "--trace",
            "--snapshot", "--snapshot-every", "--import-image", "--log",  "--audio"};
        // Checked before a value is fetched, so a misspelt last option is reported as unknown, not
        // as lacking a value.
        if (!known.count(name))
            return fail("unknown option " + name);
        if (!haveValue) {
            if (i + 1 >= args.size())
                return fail(name + " needs a value");
            // The next argument is taken whatever it looks like. That lets "--events -" work, and
            // "--until -1" gets as far as parseSeconds, which refuses it.
            value = args[++i];
        }
        // Catches both "--id=" and an empty next argument, and so guarantees the branches below a
        // value of at least one character.
        if (value.empty())
            return fail(name + " needs a value");
        const bool repeatable = name == "--project" || name == "--snapshot";
        // The name alone counts, not the form or value: "--fps 30 --fps=30" is refused. Repeatable
        // options skip the insertion through the short circuit.
        if (!repeatable && !seen.insert(name).second)
            return fail(name + " given more than once");

        std::string key, rest;
        if (name == "--id") {
            result.projectId = value;
        } else if (name == "--page") {
            result.startPage = value;
        } else if (name == "--size") {
            if (!parseSize(value, &result.width, &result.height))
                return fail("bad --size \"" + value + "\": expected WxH, whole pixels from 1 to " +
                            std::to_string(engine::kRenderTargetSideMax) + " and at most " +
                            std::to_string(engine::kRenderTargetPixelsMax) + " pixels in all");
        } else if (name == "--data") {
            // back() needs the non-empty value ensured above. "/tmp/d" becomes "/tmp/d/", and
            // "/tmp/d/" stays as it is.
            result.dataDirectory = value.back() == '/' ? value : value + "/";
        } else if (name == "--project") {
            if (!splitPair(value, &key, &rest))
                return fail("bad --project \"" + value + "\": expected ID=DIR");
            // Appends without comparing ids, so an ID given twice yields two entries.
            result.projects.emplace_back(key, rest);
        } else if (name == "--events") {
            result.eventsFile = value;
        } else if (name == "--until") {
            double seconds = 0.0;
            if (!parseSeconds(value, &seconds))
                return fail("bad --until \"" + value + "\": expected seconds, 0 or more");
            // until stays unset when the option is absent, which keeps "--until 0" distinct from
            // no --until at all.
            result.until = seconds;
        } else if (name == "--fps") {
            int fps = 0;
            // Parsing as int refuses fractions: in "29.97" the number ends at the '.', so the text
            // is not used up.
            if (!parseWhole(value, &fps) || fps < 1 || fps > kPlayFpsMax)
                return fail("bad --fps \"" + value + "\": expected a whole number from 1 to " +
                            std::to_string(kPlayFpsMax));
            result.fps = fps;
        } else if (name == "--seed") {
            long seed = 0;
            // A number too large for long is refused, not clamped, because std::from_chars reports
            // it as out of range.
            if (!parseWhole(value, &seed))
                return fail("bad --seed \"" + value + "\": expected a whole number");
            result.seed = seed;
        } else if (name == "--trace") {
            result.traceFile = value;
        } else if (name == "--snapshot") {
            double time = 0.0;
            // splitPair has to run first, as it fills the key that parseSeconds reads.
            // "2=shots/page1.png" gives time 2 and the file "shots/page1.png".
            if (!splitPair(value, &key, &rest) || !parseSeconds(key, &time))
                return fail("bad --snapshot \"" + value + "\": expected T=FILE, T in seconds");
            // Kept in command-line order, not sorted by time; whoever uses the list cannot assume
            // rising times.
            result.snapshots.push_back({time, rest});
        } else if (name == "--snapshot-every") {
            double interval = 0.0;
            // parseSeconds lets 0 through, but an interval of 0 in the record means that no series
            // was asked for, so it is excluded here.
            if (!splitPair(value, &key, &rest) || !parseSeconds(key, &interval) || interval <= 0.0)
                return fail("bad --snapshot-every \"" + value +
                            "\": expected S=DIR, S in seconds above 0");
            result.snapshotInterval = interval;
            result.snapshotDirectory = rest;
        } else if (name == "--import-image") {
            result.importImage = value;
        } else if (name == "--log") {
            result.logFile = value;
        } else if (name == "--audio") {
            result.audioFile = value;
        }
    }
    // Tested after the loop because the folder may come before or after the options. --help and
    // --version need none, so projectDirectory can be empty on success.
    if (!haveProject && !result.help && !result.version)
        return fail("no project folder");
    *options = std::move(result);
    return true;
}

} // namespace vorlen::tools
