// How many voices of a table sound are alive: what tests of sound starts and upkeep look at.
#pragma once

#include "engine/sound.h"

#include <cstddef>

inline size_t voicesOf(const SoundEntry* e) {
    size_t n = 0;
    if (Sound* s = e ? findSoundByName(e) : nullptr)
        for (SoundVoice* v = s->voices; v; v = v->next)
            ++n;
    return n;
}
