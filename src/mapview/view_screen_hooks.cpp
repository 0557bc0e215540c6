/*
 * Defines the one shared hook table, whose members start out null.
 */
#include "mapview/view_screen_hooks.h"

ViewScreenHooks g_viewScreenHooks;
