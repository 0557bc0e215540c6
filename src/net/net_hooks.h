// The game's questions about the session (engine/hooks.h NetHooks) answered from one machine's state.
#pragma once

struct NetMachine;

// Answers the hooks from this machine while its session is open; null puts back the answers of a
// machine playing alone.
void installNetHooks(NetMachine* m);
