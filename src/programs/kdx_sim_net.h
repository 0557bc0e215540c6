// kdx-sim's network game (kdx_sim_net.cpp).
#pragma once
#include <cstdint>

struct NetSimOptions {
    const char* world = nullptr;       // --world FILE: a map (maps/NAME.MP2) or saved game (games/NAME.GM2)
    const char* hostName = nullptr;    // --host NAME
    uint32_t seats = 2;                // --seats N
    const char* joinAddress = nullptr; // --join ADDRESS
    uint32_t seed = 0;                 // --seed S: the set-up record's seed the host sends
    const char* commands = nullptr;    // --commands FILE
    uint32_t corruptDay = 0;           // --corrupt DAY (0: never)
    uint32_t days = 0;
    const char* save = nullptr; // --save FILE: the world as it stood when the hash was printed
    // --lobby SWITCHES: the program's command-line switches ("/A1"), so that KDX_LOBBY hosts or joins as
    // the set-up screen's lobby start does; a host chooses its --world, a joiner plays in --folder DIR.
    const char* lobby = nullptr;
    const char* folder = nullptr;
};

// Saves the world to a file, its preview drawn with the flat colours of the packs in ".\data\" (the
// kit's folder as the current one), which are open for the save alone: the run itself loads no pictures.
bool saveSimWorld(const char* path);

// Starts the world as one machine of a network game, through the set-up commands as the set-up screen
// starts one, and plays it; 0 when it printed its hash.
int runNetworkGame(const NetSimOptions& options);
