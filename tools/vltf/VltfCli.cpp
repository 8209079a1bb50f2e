/*
 * Turns the arguments after the program name into one command, runs it and gives back the
 * process's exit status. The first argument selects a branch that checks its operand count before
 * handing the work to the converter, builder or checker. Results go to the output stream through
 * one helper that also detects failed writes, while errors, usage and the check summary go to the
 * error stream, so redirected output holds results only. No state is kept between calls.
 */
#include "tools/vltf/VltfCli.h"

#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfCheck.h"
#include "tools/vltf/VltfJson.h"

#include <ostream>

namespace vorlen::tools {

namespace {

// Returns the status as well as writing the message, so a branch can reject its arguments in a
// single return statement.
int usageError(std::ostream& err, const std::string& problem) {
    err << "vorlen-vltf: " << problem << "\n" << VltfCli::usage();
    return VltfCli::kExitUsage;
}

// Takes the finished text in one piece, so one test of the stream covers all of it.
int print(std::ostream& out, std::ostream& err, const std::string& text) {
    // An unformatted write of exactly size() bytes, so a zero byte inside the text does not cut it
    // short.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A buffered stream may report a failed write, such as a full disk, only when flushed, so this
    // must come before the test.
    out.flush();
    if (!out) {
        err << "vorlen-vltf: cannot write the output\n";
        return VltfCli::kExitError;
    }
    return VltfCli::kExitOk;
}

} // namespace

const char* VltfCli::usage() {
    return "usage: vorlen-vltf to-json FILE.vltf | from-json FILE.json | build SRC DEST | "
           "check DIR|FILE\n";
}

// The first two lines repeat the text of usage(), so a change to a command's arguments belongs in
// both.
const char* VltfCli::help() {
    return "usage: vorlen-vltf to-json FILE.vltf | from-json FILE.json | build SRC DEST | "
           "check DIR|FILE\n"
           "       vorlen-vltf check --strict DIR|FILE\n"
           "\n"
           "Project files (.vltf) and their JSON form: {\"version\": 1.0, \"root\": VALUE}, a\n"
           "dictionary a JSON object keyed by property codes in decimal (\"1\", \"100\", "
           "\"406\").\n"
           "\n"
           "commands:\n"
           "  to-json FILE.vltf   print the JSON form of a project file on standard output\n"
           "                      vorlen-vltf to-json book/book_RM.vltf > book_RM.json\n"
           "  from-json FILE.json print the project file form of a JSON file on standard output\n"
           "                      vorlen-vltf from-json book_RM.json > book/book_RM.vltf\n"
           "  build SRC DEST      convert every *.json under SRC into the *.vltf of the same name\n"
           "                      under DEST and copy every other file (pictures, sounds); says\n"
           "                      how many files it wrote\n"
           "                      vorlen-vltf build mybook-src mybook\n"
           "  check DIR|FILE      read a built project as the player does and print one line per\n"
           "                      problem (\"FILE: what\"); a summary line on standard error\n"
           "                      (\"checked 3 files, 41 resources: ok\"); then \"warning:\" "
           "lines\n"
           "                      for what plays without error but does nothing (a button no\n"
           "                      touch list names, a fade aimed at a sprite, a page move to a\n"
           "                      page with no file); warnings alone exit 0\n"
           "                      vorlen-vltf check mybook\n"
           "  check --strict DIR|FILE  the same, and warnings exit 1 too\n"
           "                      vorlen-vltf check --strict mybook\n"
           "  --help              this text\n"
           "\n"
           "A book is written in the JSON form, built, checked, then played:\n"
           "  vorlen-vltf build mybook-src mybook && vorlen-vltf check mybook &&\n"
           "      vorlen-play --until 3 --snapshot 2=page.png mybook\n"
           "\n"
           "exit: 0 done; 1 an error or a problem found (each line names its file);\n"
           "      2 bad arguments\n";
}

int VltfCli::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return usageError(err, "no command");
    const std::string& command = args[0];
    // Only the first argument is compared; anything after it is ignored.
    if (command == "--help" || command == "-h" || command == "help") {
        out << help();
        return kExitOk;
    }
    // The list is known not to be empty here, so the unsigned subtraction cannot wrap around.
    const std::size_t operands = args.size() - 1;
    if (command == "to-json" || command == "from-json") {
        if (operands != 1)
            return usageError(err, command + " takes one file");
        std::string text, error;
        const bool ok = command == "to-json" ? VltfJson::vltfFileToJson(args[1], text, error)
                                             : VltfJson::jsonFileToVltf(args[1], text, error);
        // On failure only the message is written and text is dropped, whatever it holds.
        if (!ok) {
            err << error << "\n";
            return kExitError;
        }
        return print(out, err, text);
    }
    if (command == "build") {
        if (operands != 2)
            return usageError(err, "build takes a source and a destination folder");
        const VltfBuild::Result result = VltfBuild::build(args[1], args[2]);
        // Every error is listed before the result is judged, not just the first one.
        for (const std::string& error : result.errors)
            err << error << "\n";
        if (!result.ok())
            return kExitError;
        // Only 1 takes the singular: 3 converted and 1 copied give "3 files converted, 1 file
        // copied", and 0 gives "0 files".
        auto files = [](std::size_t n) {
            return std::to_string(n) + (n == 1 ? " file" : " files");
        };
        return print(out, err,
                     "built " + args[2] + ": " + files(result.converted) + " converted, " +
                         files(result.copied) + " copied\n");
    }
    if (command == "check") {
        // check [--strict] DIR|FILE: with --strict, warnings fail the check too.
        const bool strict = operands == 2 && args[1] == "--strict";
        // Two operands pass only when the first is --strict, so "check a b" is refused. The last
        // test refuses a lone --strict, which would otherwise be taken as the folder or file to
        // check.
        if ((operands != 1 && !strict) || (operands == 1 && args[1] == "--strict"))
            return usageError(err, "check takes one folder or file");
        // Findings, then warnings, one line each on the output; none means a sound project.
        // The summary goes to the error stream, so that the output holds only those lines.
        const VltfCheck::Report report = VltfCheck::run(args[strict ? 2 : 1]);
        std::string text;
        for (const std::string& finding : report.findings)
            text += finding + "\n";
        for (const std::string& warning : report.warnings)
            text += warning + "\n";
        // The status is kept rather than returned at once, so the summary is still written when
        // the output fails.
        const int printed = print(out, err, text);
        err << VltfCheck::summary(report) << "\n";
        // With no findings and 1 warning this is false, but true under --strict; a finding fails
        // the check either way.
        const bool failed = !report.findings.empty() || (strict && !report.warnings.empty());
        // Lost output also exits 1, since a caller reading an empty output could otherwise take
        // the project as having no problems.
        return printed != kExitOk || failed ? kExitError : kExitOk;
    }
    return usageError(err, "unknown command \"" + command + "\"");
}

} // namespace vorlen::tools
