// The game's fixed video table: the row number is the video number.
#include "ui/video_section.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// Each row points into this object's own names array, so a Builder must stay where it was built: a
// copy's rows would still point at the first object's strings.
struct Builder {
    std::array<VideoRow, kVideoCount> rows{};
    std::array<std::string, kVideoCount> names{};
    int next = 0;

    void add(const char* name, uint8_t f1, uint8_t f2, uint8_t f3, uint8_t f4, uint8_t f5) {
        names[next] = name;
        rows[next] = {names[next].c_str(), f1, f2, f3, f4, f5};
        ++next;
    }
    void series(const char* pattern, int first, int last, uint8_t f1, uint8_t f2, uint8_t f3, uint8_t f4,
                uint8_t f5) {
        for (int i = first; i <= last; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, pattern, i);
            add(name, f1, f2, f3, f4, f5);
        }
    }
    // The order of the calls is the numbering: row 0 is the empty entry, br_01 to br_09 take 1 to
    // 9, scenwin 10, cv01 13 and cawait4 104. An entry put in the middle renumbers all that
    // follow.
    Builder() {
        add("", 0, 0, 0, 0, 0);
        series("br_%02d", 1, 9, 0, 1, 0, 1, 0);
        add("scenwin", 0, 0, 0, 1, 1);
        add("scenlose", 0, 0, 0, 1, 1);
        add("intro_01", 1, 0, 0, 1, 0);
        series("cv%02d", 1, 18, 1, 0, 0, 1, 0);
        add("cvwin", 1, 0, 0, 1, 0);
        series("ca%02d", 1, 18, 0, 1, 0, 0, 1);
        series("CABROK%02d", 1, 6, 0, 1, 0, 0, 1);
        for (const char* n : {"CAGETST2", "CALOOKle", "CALOOKri", "CALOSS_1", "CALOSS_2", "CASNOREA"})
            add(n, 0, 1, 0, 0, 1);
        add("CASNORES", 0, 1, 1, 0, 1);
        add("CAEPOPTO", 0, 1, 0, 0, 1);
        series("cve%02d", 1, 18, 1, 0, 0, 1, 0);
        add("cvewin", 1, 0, 0, 1, 0);
        series("cae%02d", 1, 18, 0, 1, 0, 0, 1);
        series("cawait%d", 1, 4, 0, 1, 0, 0, 1);
    }
};

const Builder& built() {
    static const Builder b;
    return b;
}

} // namespace

const VideoRow& videoRow(int32_t number) {
    const Builder& b = built();
    // A number outside the table gets row 0, whose name is empty, so the reference is valid for
    // every input.
    return b.rows[number >= 0 && number < kVideoCount ? number : 0];
}
