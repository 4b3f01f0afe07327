/*
 * Hands the process arguments to RunCli and turns an exception that escapes it into a message and
 * exit status 1.
 */
#include "cli/cli.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return RunCli(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "lectorix-cli: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "lectorix-cli: unexpected error\n";
    }
    return 1;
}
