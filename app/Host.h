// The host program: command line, platform, first scene, main loop, shut-down.
#pragma once

#include <string>
#include <vector>

/// Runs the game with these arguments (without the program name); returns the exit code.
int RunHost(const std::vector<std::string>& args);
