// kdx-sim's network game (kdx_sim_net.cpp).
#pragma once
#include <cstdint>

struct NetSimOptions {
    const char* hostName = nullptr;    // --host NAME
    uint32_t seats = 2;                // --seats N
    const char* joinAddress = nullptr; // --join ADDRESS
    uint32_t seed = 0;                 // --seed S: the set-up record's seed the host sends
    const char* commands = nullptr;    // --commands FILE
    uint32_t corruptDay = 0;           // --corrupt DAY (0: never)
    uint32_t days = 0;
};

// Runs the loaded world as one machine of a network game; 0 when it printed its hash.
int runNetworkGame(const NetSimOptions& options);
