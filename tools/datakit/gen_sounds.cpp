// Sound effects for every named row of the sound table: short synthesised clips in the row's own
// format (16-bit signed or 8-bit unsigned, little-endian), since a missing sample stops the game.
#include "datakit/kit.h"
#include "engine/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kit {
namespace {

struct Clip {
    double seconds;
    double pitch; // Hz of the tone, 0 = none
    double noise; // share of noise, 0..1
    bool loop;    // played looping: the clip must join its own start
    int pulses;   // loops: bursts per clip
};

// The same kit on every machine: the noise is our own generator.
struct Noise {
    uint32_t state;
    double next() {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

std::string lowered(const char* name) {
    std::string s(name);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

uint32_t keyOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

Clip clipFor(const std::string& name, uint32_t key) {
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("buttu")) return {0.05, 1800, 0.2, false, 0};
    if (starts("buttd")) return {0.05, 1200, 0.2, false, 0};
    if (starts("scro") || starts("tab_") || starts("swtch")) return {0.06, 900, 0.5, false, 0};
    if (starts("clock")) return {0.12, 2500, 0.1, false, 0};
    if (starts("chug")) return {0.5, 80, 0.9, true, 4};
    // The landscape loops, each its own colour of sound: chirps, a slow surf, croaks, a steady babble,
    // a howl, calls over hiss.
    if (starts("birds")) return {1.0, 3000, 0.3, true, 6};
    if (starts("waves")) return {2.0, 0, 1.0, true, 1};
    if (starts("swamp")) return {1.0, 180, 0.4, true, 3};
    if (starts("river")) return {1.0, 0, 1.0, true, 8};
    if (starts("blizz")) return {2.0, 400, 0.7, true, 2};
    if (starts("jungl")) return {1.0, 1200, 0.5, true, 5};
    if (starts("whis")) return {0.9, 500.0 + key % 400, 0.05, false, 0};
    if (starts("brak")) return {0.6, 3000, 0.6, false, 0};
    return {0.25 + (key % 4) * 0.05, 300.0 + key % 900, 0.15, false, 0};
}

// Loops swell and fade in whole pulses, so the end meets the start; one-shots strike and decay.
double envelope(const Clip& c, double t) {
    if (c.loop) {
        double s = std::sin(std::numbers::pi * c.pulses * t / c.seconds);
        return 0.3 + 0.7 * s * s;
    }
    double attack = std::min(1.0, t / 0.005);
    double release = std::min(1.0, (c.seconds - t) / 0.005);
    return attack * release * std::exp(-3.0 * t / c.seconds);
}

Bytes synthesise(const SoundEntry& e, const std::string& name) {
    uint32_t key = keyOf(name);
    Clip c = clipFor(name, key);
    // A whole number of tone cycles per clip, so loops do not click.
    if (c.pitch > 0) c.pitch = std::max(1.0, std::round(c.pitch * c.seconds)) / c.seconds;
    uint32_t frames = uint32_t(c.seconds * e.sampleRate);
    // A loop is made a little longer and its overhang faded into its start, so the last sample runs on
    // into the first as the signal itself would.
    const uint32_t overhang = c.loop ? frames / 10 : 0;
    Noise noise{key};
    std::vector<double> signal(frames + overhang);
    for (uint32_t i = 0; i < signal.size(); ++i) {
        double t = double(i) / e.sampleRate;
        double tone = c.pitch > 0 ? std::sin(2 * std::numbers::pi * c.pitch * t) : 0.0;
        signal[i] = 0.6 * envelope(c, t) * (tone * (1 - c.noise) + noise.next() * c.noise);
    }
    for (uint32_t i = 0; i < overhang; ++i) {
        const double w = double(i) / overhang;
        signal[i] = signal[i] * w + signal[frames + i] * (1 - w);
    }
    Bytes out;
    out.reserve(size_t(frames) * e.channels * (e.bitsPerSample / 8));
    for (uint32_t i = 0; i < frames; ++i) {
        double v = std::clamp(signal[i], -1.0, 1.0);
        for (int ch = 0; ch < e.channels; ++ch) {
            if (e.bitsPerSample == 8) {
                out.push_back(uint8_t(128 + std::lround(v * 127)));
            } else {
                auto s = uint16_t(int16_t(std::lround(v * 32767)));
                out.push_back(uint8_t(s & 0xFF));
                out.push_back(uint8_t(s >> 8));
            }
        }
    }
    return out;
}

void generateSounds(Output& out) {
    for (const SoundEntry& e : soundTable) {
        std::string name = lowered(e.name);
        if (name.find_first_not_of(' ') == std::string::npos) continue; // unused row
        out.addPackItem(kMainPack, e.name, synthesise(e, name));
    }
}

} // namespace

KIT_GENERATOR("sounds", generateSounds);

} // namespace kit
