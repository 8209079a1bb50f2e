/*
 * Runs one vorlen-vltf command and turns its outcome into an exit status. run picks the branch by
 * the first argument and checks the number of operands before any file work, then leaves the work
 * to VltfJson, VltfBuild or VltfCheck. Converted text and findings reach the output stream through
 * print; complaints about arguments, conversion and build go to the error stream.
 */
#include "tools/vltf/VltfCli.h"

#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfCheck.h"
#include "tools/vltf/VltfJson.h"

#include <ostream>

namespace vorlen::tools {

namespace {

int usageError(std::ostream& err, const std::string& problem) {
    err << "vorlen-vltf: " << problem << "\n" << VltfCli::usage();
    return VltfCli::kExitUsage;
}

int print(std::ostream& out, std::ostream& err, const std::string& text) {
    // The explicit length passes every byte on, NUL characters included.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the test brings a failure of buffered output into the stream state while it
    // can still change the exit status.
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

int VltfCli::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return usageError(err, "no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << usage();
        return kExitOk;
    }
    // The subtraction cannot wrap, because an empty list has already returned.
    const std::size_t operands = args.size() - 1;
    if (command == "to-json" || command == "from-json") {
        if (operands != 1)
            return usageError(err, command + " takes one file");
        std::string text, error;
        const bool ok = command == "to-json" ? VltfJson::vltfFileToJson(args[1], text, error)
                                             : VltfJson::jsonFileToVltf(args[1], text, error);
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
        for (const std::string& error : result.errors)
            err << error << "\n";
        return result.ok() ? kExitOk : kExitError;
    }
    if (command == "check") {
        if (operands != 1)
            return usageError(err, "check takes one folder or file");
        // The findings are the command's output, one line each; none means a sound project.
        const std::vector<std::string> findings = VltfCheck::check(args[1]);
        std::string text;
        for (const std::string& finding : findings)
            text += finding + "\n";
        const int printed = print(out, err, text);
        // Either cause gives 1: output that could not be written, or findings that were written in
        // full.
        return printed != kExitOk || !findings.empty() ? kExitError : kExitOk;
    }
    return usageError(err, "unknown command \"" + command + "\"");
}

} // namespace vorlen::tools
