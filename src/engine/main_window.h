// The main window and its message pump.
#pragma once

// Handles every waiting window message without blocking.
void pumpWindowMessages();
