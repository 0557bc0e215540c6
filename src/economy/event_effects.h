// Scenario events at work: compiling a condition, evaluating an event over the players, companies and
// territories its words speak of, and (with apply) its messages and effects.
#pragma once
#include "core/records/economy.h"
#include "economy/event_records.h"

#include <cstdint>
#include <string>

// EventRecord::compile and EventRecord::evaluate are defined here.
