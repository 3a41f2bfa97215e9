// SPDX-License-Identifier: MIT
// The floor of a C++ command's start: a program that prints one line through
// std::cout, built and linked as orbelune-cli is.
#include <iostream>

int main() { std::cout << "hello\n"; }
