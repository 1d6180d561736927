// Vardello: drive a street sweeper through the city.
#include <string>
#include <vector>

#include "app/Host.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunHost(args);
}
