// The world back to its start-of-process state, the railway's and the view's state with it.
#pragma once

// Tears the world down and puts every world global back to its start-of-process value (tests).
void resetWorldState();
