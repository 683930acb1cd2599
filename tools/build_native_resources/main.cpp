// build_native_resources: turns the JSON mesh exports of the tutorial level and the shared models into
// the game's mesh resources. Run by developers from the repository root, never by the game.
//   build_native_resources [--root DIR] [STEP...]
// With step names (scenery, sky, level_objects, rocket, falling_rock, quillo, sheep, tovik) only
// those steps run. Exits non-zero when anything failed.
#include <iostream>
#include <string>
#include <vector>

#include "models/native_resource_builder.h"

int main(int argc, char** argv) {
    std::string root = ".";
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: build_native_resources [--root DIR] [STEP...]\n";
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "unknown option " << arg << '\n';
            return 2;
        } else {
            steps.push_back(arg);
        }
    }
    woolbane::NativeResourceBuilder builder(root);
    return builder.run(steps);
}
