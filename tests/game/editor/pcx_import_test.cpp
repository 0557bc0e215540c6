// Heights from a PCX picture on the program's own path: the program on its set-up screen, the picture
// written into its folder, read by the import's prompts and turned into a new random map.
#include "app/game_files.h"
#include "editor/pcx_import.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/pcx.h"
#include "game/game_fixture.h"
#include "platform/files.h"
#include "ui/text_control.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/terrain_heights.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picture of rowBytes x rows per plane, each byte given by value(plane, x, y), run-length coded by
// the engine's own line coder; a one-plane picture gets the marker and the palette.
std::vector<uint8_t> pcxBytes(uint32_t rowBytes, uint32_t rows, uint8_t planes,
                              const std::function<uint8_t(uint32_t, uint32_t, uint32_t)>& value,
                              const std::vector<uint8_t>& palette = {}) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
    const uint32_t maxX = rowBytes - 1, maxY = rows - 1;
    out[8] = uint8_t(maxX), out[9] = uint8_t(maxX >> 8);
    out[10] = uint8_t(maxY), out[11] = uint8_t(maxY >> 8);
    out[65] = planes;
    out[66] = uint8_t(rowBytes), out[67] = uint8_t(rowBytes >> 8);
    std::vector<uint8_t> line(size_t(rowBytes) * planes);
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t p = 0; p < planes; ++p)
            for (uint32_t x = 0; x < rowBytes; ++x)
                line[p * rowBytes + x] = value(p, x, y);
        encodePcxLine(line.data(), line.size(), out);
    }
    if (planes == 1) {
        out.push_back(12);
        std::vector<uint8_t> colours = palette;
        colours.resize(768);
        out.insert(out.end(), colours.begin(), colours.end());
    }
    return out;
}

std::deque<std::string> g_answers;
std::vector<std::string> g_prompts;

// Each new box: its text recorded, the next answer typed into its field, Enter pressed.
void answerPrompts() {
    static const Window* answered = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) answered = nullptr;
    if (!box || box == answered) return;
    answered = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_prompts.push_back(text ? text->text : "");
    if (auto* field = dynamic_cast<TextControl*>(box->findControl(kBoxEditField));
        field && !g_answers.empty()) {
        field->text = g_answers.front();
        g_answers.pop_front();
    }
    for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP}) {
        UiEvent ev{};
        ev.type = type;
        ev.p2 = ev.p3 = 13;
        pushInputEvent(ev);
    }
}

class PcxImportTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        g_answers.clear();
        g_prompts.clear();
        g_engineHooks.idle = answerPrompts;
    }
    static void writePicture(const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(plat::writeFile(name, bytes.data(), bytes.size()));
    }
    // The import's two prompts answered with the file and the percentage, then a new map from it.
    static bool importAndStart(const char* file, const char* percent, uint32_t w = 8, uint32_t h = 6) {
        g_answers = {file, percent};
        if (!importMapFromPcx()) return false;
        startRandomMap(w, h, true);
        return true;
    }
    static std::vector<int32_t> allCorners() {
        std::vector<int32_t> heights;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                for (int32_t k = 0; k < 4; ++k)
                    heights.push_back(cellCornerHeight(x, y, k));
        return heights;
    }
    static bool everyCornerIs(int32_t h) {
        for (int32_t v : allCorners())
            if (v != h) return false;
        return true;
    }
};

TEST_F(PcxImportTest, AUniformPalettePictureGivesEveryCornerItsGreyLessOne) {
    std::vector<uint8_t> palette(768, 0);
    palette[7 * 3] = 10, palette[7 * 3 + 1] = 20, palette[7 * 3 + 2] = 30;
    writePicture("flat.pcx",
                 pcxBytes(
                     20, 15, 1, [](uint32_t, uint32_t, uint32_t) { return uint8_t(7); }, palette));
    ASSERT_TRUE(importAndStart("flat.pcx", "100"));
    EXPECT_TRUE(everyCornerIs(19));
    EXPECT_EQ(g_pcx.pending, 0u);
    EXPECT_TRUE(g_pcx.planes.empty());
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            ASSERT_EQ(cellTerrainType(cellAt(x, y)), 6) << x << "," << y;
    // The height prompt names the file.
    ASSERT_EQ(g_prompts.size(), 2u);
    EXPECT_NE(g_prompts[1].find("flat.pcx"), std::string::npos);
}

TEST_F(PcxImportTest, ThreePlanesAreAveraged) {
    writePicture("rgb.pcx",
                 pcxBytes(10, 10, 3, [](uint32_t p, uint32_t, uint32_t) { return uint8_t(90 + 30 * p); }));
    ASSERT_TRUE(importAndStart("rgb.pcx", "100"));
    EXPECT_TRUE(everyCornerIs(119));
}

TEST_F(PcxImportTest, TheScaleIsClampedAndTheHeightsByTheVertexSetter) {
    // (360 - 1) x scale / 3 planes, kept within -255 to 510; the scale within 1 to 2000 percent.
    struct Case {
        const char* percent;
        int32_t height;
    } cases[] = {{"200", 239}, {"5000", 510}, {"0", 1}, {"-40", 1}};
    writePicture("rgb.pcx",
                 pcxBytes(10, 10, 3, [](uint32_t p, uint32_t, uint32_t) { return uint8_t(90 + 30 * p); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ASSERT_TRUE(importAndStart("rgb.pcx", c.percent));
        EXPECT_TRUE(everyCornerIs(c.height)) << allCorners()[0];
    }
}

TEST_F(PcxImportTest, ALargerPictureIsSampledNotAveraged) {
    // Columns alternate 240 and 0, two pixels a corner: each corner falls on a 240 column, where an
    // average of the pixels around it would be near 120.
    writePicture("stripes.pcx", pcxBytes(18, 14, 3, [](uint32_t, uint32_t x, uint32_t) {
                     return uint8_t(x % 2 ? 0 : 240);
                 }));
    ASSERT_TRUE(importAndStart("stripes.pcx", "100", 8, 6));
    EXPECT_TRUE(everyCornerIs(239)) << allCorners()[0];
}

TEST_F(PcxImportTest, DamagedFilesAreRefusedWithAMessage) {
    std::vector<uint8_t> palette(768, 50);
    const auto good = pcxBytes(
        16, 16, 1, [](uint32_t, uint32_t x, uint32_t y) { return uint8_t(x * y); }, palette);
    auto truncated = good;
    truncated.resize(200);
    auto noMarker = good;
    noMarker[noMarker.size() - 769] = 0;
    auto noPlanes = good;
    noPlanes[65] = 0;
    auto twoPlanes = good;
    twoPlanes[65] = 2;
    auto huge = good;
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
    auto shortHeader = good;
    shortHeader.resize(100);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"truncated", truncated}, {"no marker", noMarker}, {"0 planes", noPlanes},
                 {"2 planes", twoPlanes},  {"huge", huge},          {"short header", shortHeader}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePicture("bad.pcx", c.bytes);
        g_prompts.clear();
        g_answers = {"bad.pcx", "100"};
        EXPECT_FALSE(importMapFromPcx());
        EXPECT_EQ(g_pcx.pending, 0u);
        EXPECT_EQ(g_prompts,
                  (std::vector<std::string>{g_prompts.empty() ? "" : g_prompts[0], kPcxReadError}));
    }
    g_prompts.clear();
    g_answers = {"missing.pcx"};
    EXPECT_FALSE(importMapFromPcx());
    ASSERT_EQ(g_prompts.size(), 2u);
    EXPECT_NE(g_prompts[1].find("missing.pcx"), std::string::npos);
}

// The decoder alone: an odd width is stored as the even row length, and runs never spill past a row.
TEST(PcxDecode, OddWidthsAndRunsAcrossRowEnds) {
    auto bytes =
        pcxBytes(6, 2, 3, [](uint32_t p, uint32_t x, uint32_t y) { return uint8_t(p * 10 + x + y * 100); });
    bytes[8] = 4; // maximum x 4: five pixels wide, rows of six
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> palette;
    uint32_t w = 0, h = 0, n = 0;
    ASSERT_TRUE(decodePcx(bytes.data(), bytes.size(), planes, w, h, n, palette));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(planes[2][6 + 5], 125);
    // One run of 63 copies where a row holds 18 bytes: the rest of the run is dropped at the row's end.
    std::vector<uint8_t> run(128, 0);
    run[8] = 5, run[10] = 1, run[65] = 3;
    run.insert(run.end(), {0xFF, 9, 0xFF, 8});
    ASSERT_TRUE(decodePcx(run.data(), run.size(), planes, w, h, n, palette));
    EXPECT_EQ(planes[2][5], 9);
    EXPECT_EQ(planes[0][6], 8);
}

} // namespace
