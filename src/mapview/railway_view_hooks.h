// The map view's side of the railway's view calls (railway/railway_view.h).
#pragma once

void installRailwayViewHooks();
