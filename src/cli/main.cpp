/*
 * Runs the command line on the standard streams, returning its status.
 */
#include <iostream>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return CheckersCli::CommandLine::Run(argc, argv, std::cout, std::cerr);
}
