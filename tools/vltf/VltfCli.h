#pragma once

// The command line of vorlen-vltf:
//
//   vorlen-vltf to-json FILE.vltf      prints the JSON form
//   vorlen-vltf from-json FILE.json    prints the project file form
//   vorlen-vltf build SRC DEST         converts every *.json of SRC into *.vltf in DEST, copies
//                                      the other files; prints what it wrote
//   vorlen-vltf check DIR|FILE         reports what is wrong with a project, one line per fault
//                                      on the output stream (see VltfCheck), then a summary line
//                                      on the error stream; exit 1 when any fault
//   vorlen-vltf check --strict DIR|FILE  the same; warnings exit 1 too
//
// Exit status: 0 done, 1 an error (one line per error on the error stream, naming the file),
// 2 bad arguments (a usage line). Output is printed only once the whole conversion succeeded.

#include <iosfwd>
#include <string>
#include <vector>

namespace vorlen::tools {

class VltfCli {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitError = 1;
    static constexpr int kExitUsage = 2;

    // Runs one command; args are the arguments after the program name.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The one-line usage that follows a bad-argument message.
    static const char* usage();
    // What --help prints: every command with an example.
    static const char* help();
};

} // namespace vorlen::tools
