// Music tracks for the music folder, which stands for the game's CD: track 2 for the one mood of
// its own, tracks 3 to 5 for the other. Short synthesised tunes in WAV files.
#include "datakit/kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace kit {
namespace {

constexpr uint32_t kRate = 22050;

struct Tune {
    int track;
    double beat;            // seconds per note
    std::vector<int> notes; // MIDI note numbers, one per beat; 0 = rest
    int bass;               // MIDI note of the bass, held under each bar of four
};

double hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

Bytes wavFile(const std::vector<int16_t>& samples) {
    Bytes b;
    uint32_t data = uint32_t(samples.size() * 2);
    for (char c : std::string("RIFF"))
        b.push_back(uint8_t(c));
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt "))
        b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kRate);
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data"))
        b.push_back(uint8_t(c));
    put32(b, data);
    for (int16_t s : samples)
        put16(b, uint16_t(s));
    return b;
}

// Each note: a soft organ tone (fundamental and two overtones) that strikes and dies away.
std::vector<int16_t> play(const Tune& t) {
    size_t perBeat = size_t(t.beat * kRate);
    std::vector<int16_t> out(perBeat * t.notes.size());
    for (size_t n = 0; n < t.notes.size(); ++n) {
        double bassHz = hz(t.bass + ((n / 4) % 2 ? 5 : 0));
        for (size_t i = 0; i < perBeat; ++i) {
            double s = double(i) / kRate, abs = double(n * perBeat + i) / kRate;
            double env =
                std::min(1.0, s / 0.01) * std::exp(-2.5 * s / t.beat) * std::min(1.0, (t.beat - s) / 0.01);
            double v = 0.0;
            if (t.notes[n]) {
                double f = hz(t.notes[n]);
                v += env *
                     (std::sin(2 * std::numbers::pi * f * s) + 0.3 * std::sin(4 * std::numbers::pi * f * s) +
                      0.15 * std::sin(6 * std::numbers::pi * f * s));
            }
            v = 0.35 * v + 0.2 * std::sin(2 * std::numbers::pi * bassHz * abs);
            out[n * perBeat + i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 30000));
        }
    }
    // The last bar fades out, so the end of the track is gentle.
    size_t fade = std::min(out.size(), size_t(kRate));
    for (size_t i = 0; i < fade; ++i) {
        size_t k = out.size() - fade + i;
        out[k] = int16_t(out[k] * double(fade - i) / fade);
    }
    return out;
}

void generateMusic(Output& out) {
    const std::vector<Tune> tunes = {
        {2,
         0.5,
         {60, 64, 67, 72, 67, 64, 60, 0, 62, 65, 69, 74, 69, 65, 62, 0, 64, 67, 71, 76, 72, 67, 64, 60},
         36},
        {3,
         0.3,
         {57, 60, 64, 69, 64, 60, 57, 60, 62, 65, 69, 74, 69, 65, 62, 65,
          64, 68, 71, 76, 71, 68, 64, 68, 57, 60, 64, 69, 72, 69, 64, 57},
         33},
        {4,
         0.25,
         {65, 69, 72, 77, 72, 69, 65, 69, 67, 70, 74, 79, 74, 70, 67, 70,
          69, 72, 76, 81, 76, 72, 69, 72, 65, 69, 72, 77, 81, 77, 72, 65},
         41},
        {5,
         0.4,
         {67, 71, 74, 79, 74, 71, 67, 0, 64, 67, 71, 76, 71, 67, 64, 0, 62, 66, 69, 74, 72, 69, 66, 62},
         43},
    };
    for (const Tune& t : tunes) {
        char name[32];
        std::snprintf(name, sizeof name, "music\\track%02d.wav", t.track);
        out.addFile(name, wavFile(play(t)));
    }
}

} // namespace

KIT_GENERATOR("music", generateMusic);

} // namespace kit
