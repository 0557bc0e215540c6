// What the railway asks of the economy above it: the computer companies' choices for their trains, and
// news. The economy fills it at compile time (economy/railway_economy_hooks.cpp), so kdx-sim, the kit and
// tests get it before anything runs; these calls change the shared world, and a member left null answers
// as a world without computer companies or a newspaper (nothing planned, no item).
#pragma once
#include <cstdint>

struct Train;

struct RailwayEconomyHooks {
    // A computer company's train revises the cargo codes of the stop it is at.
    void (*aiChooseCargoForStop)(Train* train) = nullptr;
    // A computer company's train that lost a stop gets a new route; 1 when it did.
    int32_t (*aiReplanTrainRoute)(uint32_t trainId) = nullptr;
    // A news item; its id.
    uint32_t (*addNewsItem)(const char* headline, const char* body, int32_t kind) = nullptr;
};
extern RailwayEconomyHooks g_railwayEconomyHooks;
