// Vardello: drive a street sweeper through the city. On a phone, SDL's activity calls this as
// SDL_main (SDL_main.h renames it there).
#include <string>
#include <vector>

#include <SDL_main.h>

#include "app/Host.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunHost(args);
}
