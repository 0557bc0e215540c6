// The chart's axes worked out from its series, and what a drawn chart puts where, over block glyphs.
#include "detail_windows/line_chart.h"

#include "engine/color.h"
#include "engine/font_fixture.h"
#include "engine/resource_cache.h"
#include "support/kit_folder.h"
#include "support/screenshot.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ChartAxes, NiceRangesWidenToFourSimpleSteps) {
    const struct {
        float min, max, wantMin, wantMax, wantStep;
    } rows[] = {
        {0, 37, 0, 40, 10},     {0, 5, 0, 6, 1.5f},        {0, 100, 0, 160, 40},
        {-120, 0, -160, 0, 40}, {-5, 230, -400, 400, 200}, {-0.01f, 0.01f, -0.01f, 0.01f, 0.005f},
    };
    for (const auto& r : rows) {
        float lo = r.min, hi = r.max;
        int32_t steps = 0;
        EXPECT_EQ(niceAxisRange(&lo, &hi, &steps), 4);
        EXPECT_EQ(steps, 4);
        EXPECT_FLOAT_EQ(lo, r.wantMin) << r.min << ".." << r.max;
        EXPECT_FLOAT_EQ(hi, r.wantMax) << r.min << ".." << r.max;
        EXPECT_FLOAT_EQ((hi - lo) / 4, r.wantStep) << r.min << ".." << r.max;
    }
}

// The axes of whole series: zero always inside, the small-range widening, no-data points left out,
// the right axis tied to the left, and labels with decimals only where a step needs them.
TEST(ChartAxes, SeriesRangesTiesAndLabels) {
    std::vector<float> zeros(5, 0.0f), small{0, 1, 3}, five{0, 5, 2}, negative{-6, -1, 0};
    std::vector<float> late{kChartNoData, kChartNoData, kChartNoData, kChartNoData, 20, 30, 37, 10, 12, 5};
    std::vector<float> thousand{0, 1000}, fifty{10, 50};
    const struct {
        const char* name;
        std::vector<ChartSeries> series;
        float ratio;
        int axis;
        float wantMin, wantMax;
        std::vector<std::string> labels; // plain-number labels, bottom first; empty: not checked
    } rows[] = {
        {"all zero", {{5, 0, 0, 0, zeros.data()}}, 0, 0, -0.01f, 0.01f, {"0", "0", "0", "0", "0"}},
        {"0..3", {{3, 0, 0, 0, small.data()}}, 0, 0, -4, 4, {"-4", "-2", "0", "2", "4"}},
        {"0..5", {{3, 0, 0, 0, five.data()}}, 0, 0, 0, 6, {"0.0", "1.5", "3.0", "4.5", "6.0"}},
        {"-6..0", {{3, 0, 0, 0, negative.data()}}, 0, 0, -6, 0, {"-6.0", "-4.5", "-3.0", "-1.5", "0.0"}},
        {"no data", {{10, 0, 0, 0, late.data()}}, 0, 0, 0, 40, {"0", "10", "20", "30", "40"}},
        {"tied left", {{2, 0, 0, 0, thousand.data()}, {2, 0, 0, 1, fifty.data()}}, 0.1f, 0, 0, 1600, {}},
        {"tied right", {{2, 0, 0, 0, thousand.data()}, {2, 0, 0, 1, fifty.data()}}, 0.1f, 1, 0, 160, {}},
        {"right alone", {{2, 0, 0, 1, fifty.data()}}, 0, 1, 0, 60, {"0", "15", "30", "45", "60"}},
    };
    for (const auto& r : rows) {
        const ChartAxes axes = chartAxes(int32_t(r.series.size()), r.series.data(), r.ratio);
        const ChartAxis& axis = axes.axis[r.axis];
        ASSERT_TRUE(axis.inUse) << r.name;
        EXPECT_FLOAT_EQ(axis.minimum, r.wantMin) << r.name;
        EXPECT_FLOAT_EQ(axis.maximum, r.wantMax) << r.name;
        EXPECT_EQ(axis.labelCount, 5) << r.name;
        std::vector<std::string> labels;
        for (int32_t i = 0; !r.labels.empty() && i < axis.labelCount; ++i)
            labels.push_back(chartAxisLabel(axis, i, -1));
        if (!r.labels.empty()) {
            EXPECT_EQ(labels, r.labels) << r.name;
        }
    }
    // A scale of its own uses neither labelled axis.
    const ChartSeries own{2, 0, 0, 2, thousand.data()};
    const ChartAxes axes = chartAxes(1, &own, 0);
    EXPECT_FALSE(axes.axis[0].inUse);
    EXPECT_FALSE(axes.axis[1].inUse);
    // Percent labels carry the sign; money labels take cents only when a step needs them.
    const ChartSeries pct{3, 0, 0, 0, five.data()};
    EXPECT_EQ(chartAxisLabel(chartAxes(1, &pct, 0).axis[0], 1, kChartPercent), "1.5%");
    EXPECT_EQ(chartAxisLabel(chartAxes(1, &pct, 0).axis[0], 1, kChartMoney), "$1.50");
    // An all-zero money axis reads $0 at every line, never "-$0" below it.
    const ChartSeries none{5, 0, 0, 0, zeros.data()};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(chartAxisLabel(chartAxes(1, &none, 0).axis[0], i, kChartMoney), "$0") << i;
    const ChartSeries big{2, 0, 0, 0, thousand.data()};
    EXPECT_EQ(chartAxisLabel(chartAxes(1, &big, 0).axis[0], 4, kChartMoney), "$1,600");
}

class LineChart : public FontTest {
  protected:
    static constexpr uint32_t kSeries = 0x1234;
    Bitmap* canvas = nullptr;
    Font* font = nullptr;
    void SetUp() override {
        FontTest::SetUp();
        canvas = make(300, 160, false, 0xFFFF);
        font = loadFont(2);
        ASSERT_NE(font, nullptr);
    }
    void draw(std::vector<ChartSeries> series, int32_t xLabels, const char* left = "00000") {
        drawLineChart(canvas, 10, 10, 280, 140, int32_t(series.size()), series.data(), font, left, left, 1990,
                      1, xLabels, 0, kChartMoney, -1);
    }
    // A series pixel: the smoothed line blends its colour into the page, so anything that is neither
    // page, grid, black nor label ink.
    static bool seriesInk(uint32_t v) {
        return v != 0xFFFF && v != packColor(24, 23, 20) && v != 0 && v != textColour(3);
    }
    // Columns of the canvas with series ink.
    std::vector<int> seriesColumns() const {
        std::vector<int> columns;
        for (uint32_t x = 0; x < canvas->width; ++x)
            for (uint32_t y = 0; y < canvas->height; ++y)
                if (seriesInk(at(*canvas, int(x), int(y)))) {
                    columns.push_back(int(x));
                    break;
                }
        return columns;
    }
    int seriesPixels() const {
        int n = 0;
        for (uint32_t y = 0; y < canvas->height; ++y)
            for (uint32_t x = 0; x < canvas->width; ++x)
                n += seriesInk(at(*canvas, int(x), int(y)));
        return n;
    }
    int count(uint32_t colour) const {
        int n = 0;
        for (uint32_t y = 0; y < canvas->height; ++y)
            for (uint32_t x = 0; x < canvas->width; ++x)
                n += at(*canvas, int(x), int(y)) == colour;
        return n;
    }
};

// Grid lines come with the left axis alone; a chart of own-scale series has frame, ticks and lines.
TEST_F(LineChart, GridOnlyWithALabelledLeftAxis) {
    const uint32_t grid = packColor(24, 23, 20);
    std::vector<float> values{0, 40, 10, 30};
    draw({{4, kSeries, 0, 2, values.data()}}, 4);
    EXPECT_EQ(count(grid), 0);
    EXPECT_GT(seriesPixels(), 40);
    EXPECT_GT(count(0), 0); // frame and ticks
    std::fill_n(canvas->pixels, canvas->width * canvas->height * 2, 0xFF);
    draw({{4, kSeries, 0, 0, values.data()}}, 4);
    EXPECT_GT(count(grid), 5 * 150);
}

// No ticks or year labels for one label; a series of one value draws nothing; points without data
// start the line at the first point that has one.
TEST_F(LineChart, TicksSinglePointsAndMissingData) {
    std::vector<float> one{25};
    draw({{1, kSeries, 0, 0, one.data()}}, 1, "");
    EXPECT_EQ(seriesPixels(), 0);
    // Without labels on either side the frame is the only black: its outline alone.
    const int frameOnly = count(0);
    std::fill_n(canvas->pixels, canvas->width * canvas->height * 2, 0xFF);
    draw({{1, kSeries, 0, 2, one.data()}}, 5, "");
    EXPECT_GT(count(0), frameOnly + 5 * 5);

    std::vector<float> late{kChartNoData, kChartNoData, kChartNoData, kChartNoData, 20, 30, 37, 10, 12, 5};
    std::fill_n(canvas->pixels, canvas->width * canvas->height * 2, 0xFF);
    draw({{10, kSeries, 0, 2, late.data()}}, 10, "");
    // No label columns: the plot runs from x 11 over 278 columns, and point 4 sits at 11 + 4 x 277 / 9
    // (the smoothing may reach one column further left).
    const std::vector<int> columns = seriesColumns();
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.front(), 11 + 4 * 277 / 9 - 1);
    EXPECT_LE(columns.back(), 11 + 277);
}

TEST_F(LineChart, MarkerIsAThreeByThreeDot) {
    drawChartMarker(canvas, 5, 5, kSeries);
    EXPECT_EQ(count(kSeries), 9);
    EXPECT_EQ(at(*canvas, 4, 4), kSeries);
    EXPECT_EQ(at(*canvas, 6, 6), kSeries);
    EXPECT_NE(at(*canvas, 7, 5), kSeries);
}

// Golden pictures of three charts in the kit's book font, as the stock screen draws them: a company's
// share price with its earnings per share on the tied right axis; a growth in percent whose first years
// have no data, beside a series of its own scale; a dividend in cents (its labels read "$030": the fonts
// give a period no width and draw none). A change here is a change in what the player sees.
// KDX_SHOTS=<folder> writes them as chart-<name>.pcx.
class LineChartShots : public FontCacheTest {
  protected:
    Font* font = nullptr;
    void SetUp() override {
        FontCacheTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        font = loadFont(2);
        ASSERT_NE(font, nullptr);
    }
    std::string shot(const char* name, std::vector<ChartSeries> series, float ratio, int32_t left,
                     int32_t right) {
        Bitmap* page = make(380, 190, false, packColor(31, 31, 31));
        drawLineChart(page, 20, 20, 340, 120, int32_t(series.size()), series.data(), font, "00000", "00000",
                      1921, 1, series.front().count, ratio, left, right);
        if (const char* folder = std::getenv("KDX_SHOTS"))
            writePcxScreenshot((std::string(folder) + "/chart-" + name + ".pcx").c_str(), *page, true, 0, 0,
                               int32_t(page->width), int32_t(page->height));
        return screenshotHash(*page, true);
    }
};

TEST_F(LineChartShots, ThreeChartsLookAsBefore) {
    const uint32_t blue = packColor(0, 0, 16), amber = packColor(18, 12, 0), teal = packColor(0, 24, 14),
                   purple = packColor(16, 0, 16);
    std::vector<float> price{12, 14.5f, 13, 18, 22, 21, 26, 31, 29, 37.5f};
    std::vector<float> earnings{-1.2f, -0.4f, 0.3f, 0.9f, 1.1f, 0.8f, 1.6f, 2.2f, 1.9f, 2.5f};
    std::vector<float> growth{kChartNoData, kChartNoData, kChartNoData, -5, 12, 40, 85, 120, 180, 230};
    std::vector<float> own{3, 9, 4, 12, 15, 11, 18, 16, 22, 25};
    std::vector<float> dividend{0.05f, 0.1f, 0.1f, 0.15f, 0.25f, 0.2f, 0.3f, 0.35f, 0.4f, 0.45f};
    const struct {
        const char* name;
        std::vector<ChartSeries> series;
        float ratio;
        int32_t left, right;
        const char* hash;
    } charts[] = {
        {"price",
         {{10, blue, 0, 0, price.data()}, {10, amber, 0, 1, earnings.data()}},
         0.1f,
         kChartMoney,
         kChartMoney,
         "4c18a9496c0a80be"},
        {"growth",
         {{10, teal, 0, 0, growth.data()}, {10, purple, 0, 2, own.data()}},
         0,
         kChartPercent,
         -1,
         "55b5d28e62f45d77"},
        {"dividend", {{10, amber, 0, 0, dividend.data()}}, 0, kChartMoney, -1, "9538bc3284289259"},
    };
    for (const auto& c : charts)
        EXPECT_EQ(shot(c.name, c.series, c.ratio, c.left, c.right), c.hash) << c.name;
}

} // namespace
