#include "engine/language.h"

// No language file is loaded yet: only the built-in text exists.
const char* getText(int number) { return number == 7 ? "File error opening '%1'" : ""; }
