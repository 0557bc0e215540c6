#include "engine/language.h"

int32_t g_languageStyle = 0;

// No language file is loaded yet: only the built-in text exists.
const char* getText(int number) { return number == 7 ? "File error opening '%1'" : ""; }
