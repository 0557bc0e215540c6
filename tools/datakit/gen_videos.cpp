#include "datakit/gen_videos.h"
#include "datakit/campaign_parts.h"
#include "datakit/gen_train_art.h"
#include "datakit/gen_ui_art.h"
#include "world/tables/fixed_tables.h"

#include "datakit/gen_images.h"
#include "ui/video_section.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace kit {
namespace {

enum BlockType : uint16_t { kFull = 1, kSkip = 2, kFill = 3 };

// Run lengths a block type code can carry, by the code's run index.
uint32_t runLength(int index) {
    return index < 59 ? uint32_t(index + 1) : 128u << (index - 59);
}
int runIndexFor(uint32_t blocks) {
    int best = 0;
    for (int i = 0; i < 64; ++i)
        if (runLength(i) <= blocks) best = i;
    return best;
}

// Bits are read from the low end of each byte first.
struct BitWriter {
    Bytes bytes;
    size_t bits = 0;
    void put(bool bit) {
        if (bits % 8 == 0) bytes.push_back(0);
        if (bit) bytes.back() |= uint8_t(1u << (bits % 8));
        ++bits;
    }
    void putValue(uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            put((value >> i) & 1);
    }
    void putPath(const std::vector<bool>& path) {
        for (bool b : path)
            put(b);
    }
};

// A balanced code tree over the distinct 16-bit values a stream uses.
struct BigTree {
    std::vector<uint16_t> values; // sorted
    std::map<uint16_t, std::vector<bool>> codes;

    void assign(size_t lo, size_t hi, std::vector<bool>& path) {
        if (hi - lo == 1) {
            codes[values[lo]] = path;
            return;
        }
        size_t mid = lo + (hi - lo) / 2;
        path.push_back(false);
        assign(lo, mid, path);
        path.back() = true;
        assign(mid, hi, path);
        path.pop_back();
    }
    void build(const std::set<uint16_t>& used) {
        values.assign(used.begin(), used.end());
        std::vector<bool> path;
        if (!values.empty()) assign(0, values.size(), path);
    }
    // A flat byte tree: 256 leaves, each value's code is its own 8 bits, high bit first.
    static void writeByteTree(BitWriter& w, int depth, int& next) {
        if (depth == 8) {
            w.put(false);
            w.putValue(uint32_t(next++), 8);
            return;
        }
        w.put(true);
        writeByteTree(w, depth + 1, next);
        writeByteTree(w, depth + 1, next);
    }
    static void putByte(BitWriter& w, uint8_t b) {
        for (int i = 7; i >= 0; --i)
            w.put((b >> i) & 1);
    }
    void writeNodes(BitWriter& w, size_t lo, size_t hi) const {
        if (hi - lo == 1) {
            w.put(false);
            putByte(w, uint8_t(values[lo]));
            putByte(w, uint8_t(values[lo] >> 8));
            return;
        }
        size_t mid = lo + (hi - lo) / 2;
        w.put(true);
        writeNodes(w, lo, mid);
        writeNodes(w, mid, hi);
    }
    // Present flag, the two byte trees, three escape values no leaf holds, the tree, an end bit.
    void write(BitWriter& w) const {
        if (values.empty()) {
            w.put(false);
            return;
        }
        w.put(true);
        for (int i = 0; i < 2; ++i) {
            w.put(true);
            int next = 0;
            writeByteTree(w, 0, next);
            w.put(false);
        }
        int escapes = 0;
        for (uint32_t v = 0; escapes < 3; ++v)
            if (!std::binary_search(values.begin(), values.end(), uint16_t(v))) {
                w.putValue(v, 16);
                ++escapes;
            }
        writeNodes(w, 0, values.size());
        w.put(false);
    }
    // The size field the header gives for the tree's table, with room for the three recent values.
    uint32_t tableBytes() const { return values.empty() ? 0 : uint32_t(4 * (2 * values.size() + 3)); }
};

struct Segment {
    uint16_t type;                   // block type, run index and fill colour
    std::vector<uint16_t> fullCodes; // 8 per full block
};

// Each frame as type codes: unchanged blocks skipped, one-colour blocks filled, the rest full.
std::vector<std::vector<Segment>> encodeFrames(const SmackClip& clip) {
    const uint32_t bw = clip.width / 4, bh = clip.height / 4;
    std::vector<std::vector<Segment>> out;
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        const auto& px = clip.frames[f];
        struct Block {
            uint16_t kind;
            uint8_t colour;
            std::vector<uint16_t> codes;
        };
        std::vector<Block> blocks;
        for (uint32_t by = 0; by < bh; ++by)
            for (uint32_t bx = 0; bx < bw; ++bx) {
                auto at = [&](const std::vector<uint8_t>& p, uint32_t x, uint32_t y) {
                    return p[size_t(by * 4 + y) * clip.width + bx * 4 + x];
                };
                bool same = f > 0, solid = true;
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < 4; ++x) {
                        if (f > 0 && at(px, x, y) != at(clip.frames[f - 1], x, y)) same = false;
                        if (at(px, x, y) != at(px, 0, 0)) solid = false;
                    }
                if (same)
                    blocks.push_back({kSkip, 0, {}});
                else if (solid)
                    blocks.push_back({kFill, at(px, 0, 0), {}});
                else {
                    Block b{kFull, 0, {}};
                    for (uint32_t y = 0; y < 4; ++y) {
                        b.codes.push_back(uint16_t(at(px, 2, y) | at(px, 3, y) << 8));
                        b.codes.push_back(uint16_t(at(px, 0, y) | at(px, 1, y) << 8));
                    }
                    blocks.push_back(std::move(b));
                }
            }
        std::vector<Segment> segments;
        for (size_t i = 0; i < blocks.size();) {
            size_t j = i + 1;
            while (j < blocks.size() && blocks[j].kind == blocks[i].kind &&
                   blocks[j].colour == blocks[i].colour)
                ++j;
            int index = runIndexFor(uint32_t(j - i));
            size_t run = runLength(index);
            Segment s{uint16_t(blocks[i].kind | index << 2 | blocks[i].colour << 8), {}};
            for (size_t k = i; k < i + run; ++k)
                s.fullCodes.insert(s.fullCodes.end(), blocks[k].codes.begin(), blocks[k].codes.end());
            segments.push_back(std::move(s));
            i += run;
        }
        out.push_back(std::move(segments));
    }
    return out;
}

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

uint8_t smackLevel(uint8_t level6) {
    level6 &= 63;
    return uint8_t(level6 * 4 + level6 / 16);
}

Bytes writeSmacker(const SmackClip& clip) {
    const uint32_t frames = uint32_t(clip.frames.size());
    auto encoded = encodeFrames(clip);
    std::set<uint16_t> types, fulls;
    for (const auto& frame : encoded)
        for (const auto& s : frame) {
            types.insert(s.type);
            fulls.insert(s.fullCodes.begin(), s.fullCodes.end());
        }
    BigTree typeTree, fullTree;
    typeTree.build(types);
    fullTree.build(fulls);

    BitWriter trees;
    trees.put(false); // no two-colour block map tree
    trees.put(false); // no two-colour block colour tree
    fullTree.write(trees);
    typeTree.write(trees);
    Bytes treeBytes = trees.bytes;
    treeBytes.resize((treeBytes.size() + 7) / 4 * 4, 0);

    // Frame bodies: palette (first frame), sound, picture; each padded to a multiple of 4.
    std::vector<Bytes> bodies;
    uint32_t maxAudio = 0;
    size_t soundAt = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        Bytes body;
        if (f == 0) {
            body.push_back(uint8_t((1 + 768 + 3) / 4));
            for (const auto& rgb : clip.palette)
                for (uint8_t c : rgb)
                    body.push_back(c & 63);
            body.resize((1 + 768 + 3) / 4 * 4, 0);
        }
        if (clip.soundRate) {
            size_t end = clip.sound.size() * (f + 1) / frames;
            uint32_t bytes = uint32_t((end - soundAt) * 2);
            put32(body, 4 + bytes);
            for (; soundAt < end; ++soundAt) {
                body.push_back(uint8_t(clip.sound[soundAt]));
                body.push_back(uint8_t(uint16_t(clip.sound[soundAt]) >> 8));
            }
            maxAudio = std::max(maxAudio, 4 + bytes);
        }
        BitWriter w;
        for (const auto& s : encoded[f]) {
            w.putPath(typeTree.codes[s.type]);
            for (uint16_t c : s.fullCodes)
                w.putPath(fullTree.codes[c]);
        }
        body.insert(body.end(), w.bytes.begin(), w.bytes.end());
        body.resize((body.size() + 4) / 4 * 4, 0); // at least one spare byte for the bit reader
        bodies.push_back(std::move(body));
    }

    Bytes out = {'S', 'M', 'K', '2'};
    put32(out, clip.width);
    put32(out, clip.height);
    put32(out, frames);
    put32(out, clip.frameMs); // positive: milliseconds per frame
    put32(out, 0);            // no flags
    for (int i = 0; i < 7; ++i)
        put32(out, i == 0 ? maxAudio : 0);
    put32(out, uint32_t(treeBytes.size()));
    put32(out, 0);
    put32(out, 0);
    put32(out, fullTree.tableBytes());
    put32(out, typeTree.tableBytes());
    for (int i = 0; i < 7; ++i) // track present, 16-bit, uncompressed
        put32(out, i == 0 && clip.soundRate ? (clip.soundRate & 0xFFFFFF) | 0x60000000u : 0);
    put32(out, 0);
    for (uint32_t f = 0; f < frames; ++f)
        put32(out, uint32_t(bodies[f].size()) | (f == 0 ? 1u : 0u));
    for (uint32_t f = 0; f < frames; ++f)
        out.push_back(uint8_t((f == 0 ? 1 : 0) | (clip.soundRate ? 2 : 0)));
    out.insert(out.end(), treeBytes.begin(), treeBytes.end());
    for (const auto& b : bodies)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::string kitVideoPath(const std::string& name) {
    return "anim\\" + name + ".SMK";
}

namespace {

const CarType* unitByCode(const char* code) {
    for (const CarType& t : kCarTypes)
        if (!std::strncmp(t.code, code, sizeof t.code)) return &t;
    return nullptr;
}

} // namespace

namespace {

// A palettized display keeps its first and last ten colours for the system and takes a film's palette
// only between them: the clip's colours move to slots 10-245 in the order first used, so each shows
// as drawn (a clip of more colours than that would take the nearest of those placed).
void keepSystemColoursFree(SmackClip& clip) {
    constexpr int kFirst = 10, kLast = 245;
    std::array<int, 256> slot;
    slot.fill(-1);
    int next = kFirst;
    for (const auto& frame : clip.frames)
        for (uint8_t p : frame)
            if (slot[p] < 0 && next <= kLast) slot[p] = next++;
    std::array<std::array<uint8_t, 3>, 256> palette{};
    for (int i = 0; i < 256; ++i)
        if (slot[size_t(i)] >= 0) palette[size_t(slot[size_t(i)])] = clip.palette[size_t(i)];
    for (auto& frame : clip.frames)
        for (uint8_t& p : frame) {
            if (slot[p] < 0) {
                int best = kFirst, bestDistance = 1 << 30;
                for (int i = 0; i < 256; ++i) {
                    if (slot[size_t(i)] < 0) continue;
                    int d = 0;
                    for (int k = 0; k < 3; ++k) {
                        const int e =
                            int(clip.palette[p][size_t(k)]) - int(clip.palette[size_t(i)][size_t(k)]);
                        d += e * e;
                    }
                    if (d < bestDistance) bestDistance = d, best = slot[size_t(i)];
                }
                p = uint8_t(best);
                continue;
            }
            p = uint8_t(slot[p]);
        }
    clip.palette = palette;
}

// The campaign part a film introduces: cv01-cv18 the first set's rows, cve01-cve18 the second's.
std::optional<CampaignPart> introducedPart(const std::string& name) {
    for (int n = 13; n <= 30; ++n)
        if (name == videoRow(n).name) return campaignPart(0, n - 13);
    for (int n = 64; n <= 81; ++n)
        if (name == videoRow(n).name) return campaignPart(1, n - 64);
    return std::nullopt;
}

// A subtitled film runs until its last line ends. An introduction's lines stand 3 s each over its few
// pictures of a second each, so it costs the kit little more than a short film; another film's lines
// stand 2.5 s each, enough to read one short line.
constexpr uint32_t kIntroLineMs = 3000;
constexpr uint32_t kLineMs = 2500;
constexpr uint32_t kIntroFrameMs = 1000;
constexpr uint32_t kFrameMs = 100;
constexpr int kShortFilmFrames = 10;

// What a film says: an introduction its part's target, the years of the three medals and when the part
// is lost; the campaigns' last films that the set's last part is won. The opening says nothing and stays
// short: a first start waits for it.
std::vector<std::string> filmLines(const std::string& name) {
    if (const auto part = introducedPart(name)) return campaignFilmLines(*part);
    // Short lines, each fitting one line of the small full-screen film display's subtitle box.
    // They play when a set's last part is won with a medal, whichever parts came before it.
    if (name == "cvwin") return {"The campaign's last chapter is won", "with a medal. Well done!"};
    if (name == "cvewin") return {"The campaign's last part is won", "with a medal. Well done!"};
    return {};
}
uint32_t lineMs(const std::string& name) {
    return introducedPart(name) ? kIntroLineMs : kLineMs;
}

} // namespace

// A scene of its own for each film: a train running across a landscape under a sky the name picks
// (morning, noon or evening); the won films end the day in fireworks, the lost ones under rain with
// the train standing. A tone rises under its first second.
SmackClip kitVideoClip(const std::string& name) {
    SmackClip clip;
    clip.width = 320;
    clip.height = 240;
    const bool intro = introducedPart(name).has_value();
    clip.frameMs = intro ? kIntroFrameMs : kFrameMs;
    const int frames = std::max(kShortFilmFrames, int(filmLines(name).size() * lineMs(name) / clip.frameMs));
    for (int i = 0; i < 256; ++i) {
        uint16_t c = kitColour555(uint8_t(i));
        for (int k = 0; k < 3; ++k) {
            uint8_t v5 = uint8_t(c >> (10 - 5 * k) & 31);
            clip.palette[i][k] = uint8_t(v5 << 1 | v5 >> 4);
        }
    }
    uint32_t key = 2166136261u;
    std::string lower;
    for (char ch : name) {
        key = (key ^ uint8_t(ch)) * 16777619u;
        lower.push_back(char(std::tolower(static_cast<unsigned char>(ch))));
    }
    const bool won = lower.find("win") != std::string::npos;
    const bool lost = lower.find("los") != std::string::npos;

    Canvas scene(80, 60); // drawn at 4 x 4 pixels a point
    static const std::vector<uint8_t> kSkies[3] = {{cube(1, 2, 4), cube(3, 4, 5), cube(5, 4, 3)},
                                                   {cube(0, 2, 5), cube(2, 3, 5), cube(3, 4, 5)},
                                                   {cube(1, 0, 2), cube(3, 1, 2), cube(5, 3, 1)}};
    verticalGradient(scene, 0, 0, 80, 36,
                     lost ? std::vector<uint8_t>{grey(8), grey(12), grey(15)} : kSkies[won ? 2 : key % 3]);
    landscape(scene, 30, key);
    for (int x = 0; x < 80; ++x) { // the line along the foot of the hills
        scene.fill(x, 46, 1, 3, kGravel.tone[x % 3 == 0 ? 1 : 2]);
        scene.fill(x, 46, 1, 1, kSteel.tone[3]);
    }
    const CarType* engine = unitByCode(key % 2 ? "s440_" : "d449_");
    const CarType* car = unitByCode(key % 3 ? "FPAS1" : "fgud1");
    const Canvas front = engine ? carSideViewAt(*engine, 0.7) : Canvas(1, 1);
    const Canvas behind = car ? carSideViewAt(*car, 0.7) : Canvas(1, 1);
    for (int f = 0; f < frames; ++f) {
        Canvas c = scene;
        const int x = lost ? 30 : 84 - f * 99 / (frames - 1); // the lost film's train stands still
        paste(c, front, x, 47 - int(front.height));
        for (int k = 0; k < 2; ++k)
            paste(c, behind, x + int(front.width) - 1 + k * (int(behind.width) - 1), 47 - int(behind.height));
        if (won)
            for (int b = 0; b <= f / 3; ++b) { // bursts of fireworks, one more every third frame
                const int cx = 15 + int(mix(key, uint32_t(b)) % 50),
                          cy = 6 + int(mix(key, uint32_t(b), 1) % 14);
                const uint8_t colour = b % 3 == 0   ? cube(5, 5, 1)
                                       : b % 3 == 1 ? cube(5, 1, 1)
                                                    : cube(2, 5, 5);
                for (int a = 0; a < 8; ++a)
                    c.fill(cx + int(std::lround((2 + f % 3) * std::cos(a * 0.785))),
                           cy + int(std::lround((2 + f % 3) * std::sin(a * 0.785))), 1, 1, colour);
            }
        if (lost)
            for (int k = 0; k < 60; ++k) // rain, falling a step each frame
                c.fill(int(mix(key, uint32_t(k)) % 80),
                       int((mix(key, uint32_t(k), 2) % 60 + uint32_t(f) * 3) % 60), 1, 2, grey(18));
        else if (engine && x + 3 < 80) // a puff above the chimney
            c.fill(std::max(0, x + 3), 47 - int(front.height) - 3 - f % 2, 3, 2, grey(21));
        std::vector<uint8_t> px(size_t(clip.width) * clip.height);
        for (uint32_t y = 0; y < clip.height; ++y)
            for (uint32_t xx = 0; xx < clip.width; ++xx)
                px[y * clip.width + xx] = c.pixels[(y / 4) * 80 + xx / 4];
        clip.frames.push_back(std::move(px));
    }
    keepSystemColoursFree(clip);
    clip.soundRate = 11025;
    const size_t samples = size_t(clip.soundRate) * std::min<uint32_t>(frames * clip.frameMs, 1000) / 1000;
    double phase = 0;
    for (size_t i = 0; i < samples; ++i) {
        double hz = 220.0 + 220.0 * double(i) / double(samples) + double(key % 100);
        phase += 2 * std::numbers::pi * hz / clip.soundRate;
        double fade = std::min(1.0, double(samples - i) / 500.0);
        clip.sound.push_back(int16_t(6000.0 * fade * std::sin(phase)));
    }
    return clip;
}

// Each film the playback window shows (flag 1) that has lines to say, one after another.
Bytes kitVideoSubtitles() {
    std::string text;
    for (int n = 1; n < kVideoCount; ++n) {
        const VideoRow& row = videoRow(n);
        if (!row.flag1) continue;
        const std::vector<std::string> lines = filmLines(row.name);
        if (lines.empty()) continue;
        text += std::string(row.name) + " " + std::to_string(lines.size()) + "\n";
        for (size_t k = 0; k < lines.size(); ++k)
            text += std::to_string(k * lineMs(row.name)) + " " + std::to_string((k + 1) * lineMs(row.name)) +
                    " " + lines[k] + "\n";
    }
    text += "[END]\n";
    return Bytes(text.begin(), text.end());
}

namespace {

void generateVideos(Output& out) {
    std::set<std::string> done;
    for (int n = 1; n < kVideoCount; ++n) {
        std::string name = videoRow(n).name;
        if (done.insert(name).second) out.addFile(kitVideoPath(name), writeSmacker(kitVideoClip(name)));
    }
    out.addFile("data\\videotxt.def", kitVideoSubtitles());
}

} // namespace

KIT_GENERATOR("videos", generateVideos);

} // namespace kit
