// The showcase: the preview window, the headless tour or a headless run (see showcase_app.h).

#include <iostream>
#include <string>
#include <vector>

#include "apps/showcase/showcase_app.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vornik::showcase::RunShowcase(args, std::cout, std::cerr);
}
