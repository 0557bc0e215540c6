// Subtitles of the videos: "data\videotxt.def" and the line of the current video.
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/pack_archive.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/video_section.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr int32_t kMaxSubtitleVideos = 105;
constexpr size_t kMaxNameBytes = 63;
constexpr uint64_t kMaxFileBytes = 1u << 24;

struct SubtitleVideo {
    int32_t videoNumber;
    std::vector<SubtitleLine> lines; // the terminating entry (first = -1) is implied
};

struct SubtitleState {
    std::vector<SubtitleVideo> videos;
    int32_t slot = -1, line = -1;
    const char* text = nullptr;
    uint32_t startMs = 0;
    // Held while a subtitled video plays: its glyphs live in the resource cache, which an engine shutdown
    // empties, so a font kept past the video would draw from freed pictures at the next one.
    Font* font = nullptr;
};
SubtitleState S;

// fscanf over the file's bytes: words, numbers and the rest of a line.
struct Scanner {
    const char* p;
    const char* end;
    void skipSpace() {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
    }
    bool word(std::string& out) {
        skipSpace();
        out.clear();
        while (p < end && !std::isspace(static_cast<unsigned char>(*p))) {
            if (out.size() < kMaxNameBytes) out.push_back(*p);
            ++p;
        }
        return !out.empty();
    }
    bool number(int32_t& out) {
        skipSpace();
        const char* q = p;
        bool negative = false;
        if (q < end && (*q == '-' || *q == '+')) negative = *q++ == '-';
        if (q >= end || !std::isdigit(static_cast<unsigned char>(*q))) return false;
        int64_t v = 0;
        while (q < end && std::isdigit(static_cast<unsigned char>(*q))) {
            if (v < INT32_MAX) v = v * 10 + (*q - '0');
            ++q;
        }
        v = std::min<int64_t>(v, INT32_MAX);
        out = int32_t(negative ? -v : v);
        p = q;
        return true;
    }
    // Up to the line feed (a carriage return before it is the text mode's), cut to fit.
    void rest(char (&out)[kSubtitleTextBytes]) {
        size_t n = 0;
        while (p < end && *p != '\n') {
            if (*p != '\r' && n + 1 < sizeof out) out[n++] = *p;
            ++p;
        }
        out[n] = 0;
    }
};

int32_t videoNumberOf(const std::string& name) {
    for (int32_t n = 0; n < kVideoCount; ++n)
        if (strcasecmp(videoRow(n).name, name.c_str()) == 0) return n;
    return -1;
}

} // namespace

void parseVideoSubtitles(const char* text, size_t size) {
    S.videos.clear();
    Scanner in{text, text + size};
    std::string name;
    while (in.word(name) && name != "[END]") {
        int32_t number = videoNumberOf(name);
        if (number < 0) continue; // its lines are read as names until a known one
        int32_t count = 0;
        if (!in.number(count)) break;
        SubtitleVideo video{number, {}};
        for (int32_t i = 0; i < count; ++i) {
            SubtitleLine line;
            if (!in.number(line.first) || !in.number(line.last)) break;
            in.rest(line.text);
            video.lines.push_back(line);
        }
        if (int32_t(S.videos.size()) < kMaxSubtitleVideos) S.videos.push_back(std::move(video));
    }
}

int loadVideoSubtitles() {
    auto bytes = plat::readWholeFile("data\\videotxt.def", kMaxFileBytes);
    if (!bytes) return 0;
    parseVideoSubtitles(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return 1;
}

int32_t subtitleSlotOf(int32_t videoNumber) {
    for (size_t i = 0; i < S.videos.size(); ++i)
        if (S.videos[i].videoNumber == videoNumber) return int32_t(i);
    return -1;
}

int32_t subtitleLineAt(int32_t slot, int32_t timeMs) {
    if (slot < 0 || slot >= int32_t(S.videos.size())) return -1;
    const auto& lines = S.videos[size_t(slot)].lines;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].first <= timeMs && timeMs < lines[i].last) return int32_t(i);
    return -1;
}

void subtitleStart(int32_t videoNumber) {
    S.slot = subtitleSlotOf(videoNumber);
    S.line = -1;
    S.text = nullptr;
    if (S.slot < 0) return;
    S.line = 0;
    S.startMs = plat::tickCount();
    if (!S.font) S.font = Font::load(packNameHashA("font4.dat"));
}

void subtitleTick(bool videoOpen) {
    if (S.slot < 0 || !videoOpen) return;
    S.line = subtitleLineAt(S.slot, int32_t(plat::tickCount() - S.startMs));
    S.text = S.line >= 0 ? S.videos[size_t(S.slot)].lines[size_t(S.line)].text : nullptr;
}

void subtitleStop() {
    S.slot = -1;
    S.line = -1;
    S.text = nullptr;
    if (S.font) Font::free(S.font);
    S.font = nullptr;
}

int32_t currentSubtitleSlot() {
    return S.slot;
}
int32_t currentSubtitleLine() {
    return S.line;
}
const char* currentSubtitleText() {
    return S.text;
}
size_t subtitleVideoCount() {
    return S.videos.size();
}

bool subtitleShowing() {
    return S.slot >= 0 && S.line >= 0 && S.font && S.text;
}

SubtitleBox subtitleBox() {
    const int32_t w = int32_t(g_backBuffer.width), h = int32_t(g_backBuffer.height);
    if (w >= 30 + 800 && h >= 700 + 48) return {30, 700, 800, 48};
    // The 640 x 480 screen a full-screen film plays on would leave the box below its foot, and no line
    // would ever show: the box keeps its height and its distance from the foot, 20 pixels in from each
    // side.
    return {20, h - 68, w - 40, 48};
}

void drawSubtitle() {
    if (!subtitleShowing()) return;
    const SubtitleBox b = subtitleBox();
    Font::drawText(S.font, &g_backBuffer, S.text, b.x, b.y, b.width, b.height, 0, 0, 1, false, 0, 0, 0, 0, 1);
}

void resetVideoSubtitles() {
    S.videos.clear();
    subtitleStop();
}
