// The English texts of the options window, the video window, the credits and the campaign screen.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& peripheryTexts() {
    static const std::vector<KitText> texts = {
        // Refused display changes: colour kinds, then full screen on and off.
        {390, "This display cannot show 16-bit colour in the present resolution."},
        {391, "This display cannot show 256 colours in the present resolution."},
        {392, "No full-screen display mode is available."},
        {393, "The game cannot run in a window on this display."},
        // The tabs (1397 is not listed), then the detail captions' values.
        {1394, "DISPLAY"},
        {1395, "DETAIL"},
        {1396, "GAME"},
        {1397, "NETWORK"},
        {1398, " "},
        {1399, " "},
        {1400, "Off"},
        {1401, "Lowest"},
        {1402, "Low"},
        {1403, "Medium"},
        {1404, "High"},
        {1405, "Highest"},
        // The status displays' detail.
        {1409, "None"},
        {1410, "Money"},
        {1411, "Money, date"},
        {1412, "Money, date, speed"},
        {1413, "Everything"},
        // The detail presets 0 to 5.
        {1417, "Custom"},
        {1418, "Fastest"},
        {1419, "Fast"},
        {1420, "Balanced"},
        {1421, "Detailed"},
        {1422, "Most detailed"},
        // The option of byte 572: its caption, help and five rows. No rule reads the byte, so its words
        // promise nothing.
        {2901, "Trains (no effect):"},
        {2902, "Kept with your options, but no rule reads it: it changes nothing in play, and the game "
               "tells you of your trains the same whatever is chosen."},
        {2903, "Nothing"},
        {2904, "Breakdowns"},
        {2905, "Breakdowns, arrivals"},
        {2906, "Most"},
        {2907, "Everything"},
        {2914, "Demolish failed railroads"},
        {2915, "When a company fails, its stations and track are torn down instead of being left standing "
               "without an owner (in a game of one player)."},
        // The 800 x 600 pair and its refusals.
        {3425, "Full screen at 800 x 600"},
        {3426, "Full screen uses 800 x 600 instead of 1024 x 768."},
        {3427, "This display offers no 800 x 600 mode."},
        {3428, "This display offers no 1024 x 768 mode."},
        {3429, "Pan at 800 x 600"},
        {3430, "At 800 x 600 the screen pans over the picture instead of shrinking it."},
        {3431, "Turn on full screen at 800 x 600 first."},
    };
    return texts;
}

} // namespace kit
