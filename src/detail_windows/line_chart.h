// The line charts of the stock screen and the year-end report: up to two labelled value axes, series
// with a scale of their own, grid, horizontal labels and ticks, a frame and one smoothed polyline per
// series. Nothing is kept between calls.
#pragma once
#include <cstdint>
#include <string>

struct Bitmap;
struct Font;

// A point that has no value: no segment is drawn from or to it, and no axis range takes it in.
constexpr float kChartNoData = 12343.0f;

// One series; the caller owns the record and its values.
struct ChartSeries {
    int32_t count = 0;     // values, oldest first
    uint32_t colour = 0;   // native pixel value
    uint32_t reserved = 0; // not read; callers write 0
    uint32_t axis = 0;     // 0 left, 1 right, 2 a scale of its own, unlabelled
    float* values = nullptr;
};

// Label formats of the two value axes.
enum ChartLabelFormat : int32_t { kChartMoney = 0, kChartPercent = 1 };

// Widens a range that holds zero (minimum <= 0 <= maximum, not both 0) to four equal steps of a simple
// value. Returns the number of steps, always 4.
int32_t niceAxisRange(float* minimum, float* maximum, int32_t* stepCount);

// A value axis as the chart works it out before the layout: the range after widening, its labels.
struct ChartAxis {
    bool inUse = false;
    float minimum = 0, maximum = 0;
    int32_t labelCount = 0;
    float labelStep = 0;
    bool decimals = false; // some label has a fractional part between 0.1 and 0.9
};
struct ChartAxes {
    ChartAxis axis[2];
};
// The two value axes of these series, tied by axisRatio when it is not 0.
ChartAxes chartAxes(int32_t seriesCount, const ChartSeries* series, float axisRatio);
// Label i of an axis in the given format (kChartMoney, kChartPercent, any other a plain number).
std::string chartAxisLabel(const ChartAxis& axis, int32_t i, int32_t format);

void drawLineChart(Bitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t seriesCount,
                   ChartSeries* series, Font* font, const char* leftLabelTemplate,
                   const char* rightLabelTemplate, int32_t firstXLabel, int32_t xLabelStep,
                   int32_t xLabelCount, float axisRatio, int32_t leftFormat, int32_t rightFormat);

// The 3 x 3 dot centred on (x, y) that a legend swatch carries.
void drawChartMarker(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour);
