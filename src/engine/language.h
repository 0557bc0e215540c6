// Language text tables: every text the player sees is fetched by number.
#pragma once

// The text of a number; a number without text gives "", except 7.
const char* getText(int number);
