// SPDX-License-Identifier: MIT
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) { return orbelune::cli::run(argc, argv, std::cout, std::cerr); }
