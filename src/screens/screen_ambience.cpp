/*
 * Plays an occasional sound suited to the current screen. playScreenAmbience() is meant to be
 * called repeatedly: it looks at the clock at most once a second, requires a long quiet spell,
 * then rolls a random number before choosing a sound by screen mode. Both timestamps live in one
 * shared state, which resetAmbientSoundTimers() rewinds.
 */
#include "screens/screen_ambience.h"

#include "engine/random.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/ambient_sound.h"
#include "mapview/map_camera.h"
#include "screens/campaign_screen.h"
#include "screens/screen_switch.h"
#include "world/world.h"

#include <algorithm>
#include <cstdlib>

namespace {
struct AmbienceState {
    // When the dice were last rolled, and below it the moment the quiet spell is counted from,
    // which may lie in the future.
    uint32_t lastCheck = 0;
    uint32_t waitStart = 0;
};
AmbienceState g_screenAmbience;

void playNamedSound(const char* name, int32_t volume) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, uint8_t(volume), -1, 0);
}
} // namespace

void resetAmbientSoundTimers() {
    const uint32_t now = getTickMs();
    g_screenAmbience.lastCheck = now;
    // Backdating by 30 s leaves just over 35 s of the 65 s wait.
    g_screenAmbience.waitStart = now - 30000;
}

void playScreenAmbience() {
    const uint32_t now = getTickMs();
    AmbienceState& a = g_screenAmbience;
    if (now - a.lastCheck < 1000) return;
    const uint32_t sinceCheck = now - a.lastCheck;
    // The signed cast keeps a future waitStart negative; unsigned, it would look like a long wait.
    // After 1500 ms only rolls of 0 or 1 pass, since 2 * 1000 is not below 1500.
    if (int32_t(now - a.waitStart) > 65000 && uint32_t(randomRangeUnseeded(0, 300)) * 1000 < sinceCheck) {
        switch (g_screenMode) {
        case kMainMapScreen: {
            const int32_t zoom = mainViewZoom();
            // True from zoom 5 upward.
            if (g_ambientFarmVolume != 0 && 7 - zoom < 3) {
                playNamedSound("roost61m.raw", int32_t(g_ambientFarmVolume));
                resetAmbientSoundTimers();
            } else if (g_ambientJungleVolume != 0) {
                playNamedSound("AFRIC61m.raw", int32_t(g_ambientJungleVolume));
            } else {
                int32_t volume = 0;
                switch (zoom) {
                case 2:
                    volume = 30;
                    break;
                case 3:
                    volume = 100;
                    break;
                case 4:
                    volume = 70;
                    break;
                case 5:
                    volume = 40;
                    break;
                default:
                    break;
                }
                // Zooms outside 2 to 5 stay silent, yet the wait restarts.
                if (volume == 0) {
                    resetAmbientSoundTimers();
                    return;
                }
                const uint32_t month = g_gameState.date.month;
                const bool geese = (month >= 3 && month <= 5) || (month >= 9 && month <= 11);
                playNamedSound(g_ambientAirfieldNear ? "flyby61m.raw"
                               : geese               ? "GEESE61m.raw"
                                                     : "hawk_61m.raw",
                               volume);
                // No backdating here, so the full 65 s must pass.
                a.waitStart = now;
            }
            break;
        }
        case 4:
        case 5:
        case 10:
            playNamedSound("tr_in61m.raw", 90);
            resetAmbientSoundTimers();
            break;
        case kCampaignScreen: {
            if (g_gameOptions.campaignSet == 1) break;
            // Set ahead of the clock, so the next pigeons need over 95 s.
            a.waitStart = now + 30000;
            // Loudest where the pigeons sit on the strip, fainter the farther the view stands.
            const int32_t d = std::abs(campaignScroll() - 701);
            // At scroll 1725, d is 1024 and fall is 20, giving volume 90 - 20 = 70; the volume
            // never drops below 25.
            const int32_t fall = int32_t(d / 2048.0 * 40);
            playNamedSound("pigeo61m.raw", std::max(25, (d > 512 ? 90 : 100) - fall));
            break;
        }
        default:
            break;
        }
    }
    a.lastCheck = now;
}

void resetScreenAmbienceState() {
    g_screenAmbience = AmbienceState{};
}
