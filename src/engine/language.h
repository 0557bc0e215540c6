// Language text tables: every text the player sees is fetched by number.
#pragma once
#include <cstdint>

// 0 English, 1 German, 2 French, 3 Italian, 4 Spanish: decides number, date and money styles.
extern int32_t g_languageStyle;

// The text of a number; a number without text gives "", except 7.
const char* getText(int number);
