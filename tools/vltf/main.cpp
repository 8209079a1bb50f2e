// vorlen-vltf: converts project files to and from their JSON form.

#include "tools/vltf/VltfCli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vorlen::tools::VltfCli::run(args, std::cout, std::cerr);
}
