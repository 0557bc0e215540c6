/*
 * Turns series of values into a line chart with up to two labelled axes. The raw range of each
 * axis is found over its series, rounded to four even steps and used for both the labels and the
 * lines, so the two agree. The labels are measured before anything is drawn, because the plot gets
 * the width their columns leave. Grid, ticks and frame come first and the series go on top;
 * nothing is kept between calls.
 */
#include "detail_windows/line_chart.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/format.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLabelColour = 3;
constexpr int32_t kLabelGap = 5;

// Missing points carry one exact marker value; they neither widen an axis nor get drawn.
bool hasValue(float v) {
    return v != kChartNoData;
}

int32_t labelWidth(Font* font, const char* text) {
    return font && text && *text ? Font::textWidth(font, text) : 0;
}

void line(Bitmap* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    drawAntialiasedLine(bitmap, x1, y1, x2, y2, colour, false, 0, 0, 0, 0, false);
}

} // namespace

// Works on magnitudes: the larger end is scaled to between 10 and 100 and rounded up, and a
// smaller end that isn't zero is taken to lie on the other side of zero. So the minimum must not
// be above 0 nor the maximum below it. From 0 and 350, 35 rounds up to 40, the step of 10 scales
// back to 100 and the axis runs 0 to 400. From -50 and 350 it runs -400 to 400 in steps of 200.
int32_t niceAxisRange(float* minimum, float* maximum, int32_t* stepCount) {
    const double a = std::fabs(double(*minimum)), b = std::fabs(double(*maximum));
    double big = std::max(a, b), small = std::min(a, b);
    int32_t up = 0, down = 0;
    // A range of zero would never leave the first loop; the caller never gives one.
    while (big <= 10 && big > 0) {
        big *= 10;
        small *= 10;
        ++up;
    }
    while (big >= 100) {
        big *= 0.1;
        small *= 0.1;
        ++down;
    }
    // A value equal to a limit keeps it, and each of these tops divides by 4 into a whole step.
    const double top = big > 80 ? 100 : big > 60 ? 80 : big > 40 ? 60 : big > 20 ? 40 : big > 16 ? 20 : 16;
    const bool bothSides = small > 0;
    double step = bothSides ? top / 2 : top / 4;
    const int32_t bigSteps = bothSides ? 2 : 4, smallSteps = bothSides ? 2 : 0;
    // Undoes the scaling. Both counts can be set: exactly 10 is raised to 100 and then brought
    // back to 10.
    for (int32_t i = 0; i < up; ++i)
        step *= 0.1;
    for (int32_t i = 0; i < down; ++i)
        step *= 10;
    if (a > b) {
        *minimum = float(-(bigSteps * step));
        *maximum = float(smallSteps * step);
    } else {
        *maximum = float(bigSteps * step);
        *minimum = float(-(smallSteps * step));
    }
    *stepCount = 4;
    return 4;
}

ChartAxes chartAxes(int32_t seriesCount, const ChartSeries* series, float axisRatio) {
    ChartAxes axes;
    for (int32_t s = 0; s < seriesCount; ++s) {
        const ChartSeries& c = series[s];
        // Series with another axis number get a scale of their own in drawLineChart.
        if (c.axis > 1) continue;
        ChartAxis& axis = axes.axis[c.axis];
        axis.inUse = true;
        for (int32_t k = 0; k < c.count; ++k)
            if (hasValue(c.values[k])) {
                axis.minimum = std::min(axis.minimum, c.values[k]);
                axis.maximum = std::max(axis.maximum, c.values[k]);
            }
    }
    ChartAxis &left = axes.axis[0], &right = axes.axis[1];
    // Widens whichever axis falls short, so that right = left x ratio before the rounding below.
    // With a ratio of 2 and a right maximum of 100, a left maximum of 30 becomes 50; a left
    // maximum of 60 stands and right becomes 120.
    if (axisRatio != 0) {
        if (right.maximum / axisRatio > left.maximum)
            left.maximum = right.maximum / axisRatio;
        else
            right.maximum = left.maximum * axisRatio;
        if (right.minimum / axisRatio < left.minimum)
            left.minimum = right.minimum / axisRatio;
        else
            right.minimum = left.minimum * axisRatio;
    }
    for (ChartAxis& axis : axes.axis) {
        if (!axis.inUse) continue;
        // Also what gives an all-zero axis a range.
        if (axis.maximum - axis.minimum < 4.0f) {
            axis.minimum -= 0.01f;
            axis.maximum += 0.01f;
        }
        int32_t steps = 4;
        niceAxisRange(&axis.minimum, &axis.maximum, &steps);
        axis.labelCount = steps + 1;
        axis.labelStep = (axis.maximum - axis.minimum) / float(steps);
        // Decimals are needed when a label falls between whole numbers: values from 0 to 5 give an
        // axis of 0 to 6 in steps of 1.5. The margins of 0.1 keep rounding noise such as 2.9999
        // from counting.
        for (int32_t i = 0; i < axis.labelCount; ++i) {
            const float v = std::fabs(axis.minimum + float(i) * axis.labelStep);
            const float fraction = v - std::trunc(v);
            if (fraction >= 0.1f && fraction <= 0.9f) axis.decimals = true;
        }
    }
    return axes;
}

std::string chartAxisLabel(const ChartAxis& axis, int32_t i, int32_t format) {
    // + 0: a label of -0 reads as 0.
    const float v = axis.minimum + float(i) * axis.labelStep + 0.0f;
    std::string text;
    if (format == kChartMoney)
        // A sum that shows as no cents (or no dollars) is 0, so it never reads "-$0".
        formatMoney(text, axis.decimals ? 3 : 2, std::fabs(v) < (axis.decimals ? 0.005f : 0.5f) ? 0.0f : v,
                    11);
    else if (axis.decimals)
        formatNumber(text, 3, v, 10, true);
    else
        formatNumber(text, 7, std::trunc(v) + 0.0f, 10, true);
    if (format == kChartPercent) text += "%";
    return text;
}

void drawLineChart(Bitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t seriesCount,
                   ChartSeries* series, Font* font, const char* leftLabelTemplate,
                   const char* rightLabelTemplate, int32_t firstXLabel, int32_t xLabelStep,
                   int32_t xLabelCount, float axisRatio, int32_t leftFormat, int32_t rightFormat) {
    if (!bitmap || !font) return;
    const uint32_t grid = packColor(24, 23, 20);
    const int32_t plotHeight = height - font->height - 7;
    if (plotHeight <= 0) return;
    const ChartAxes axes = chartAxes(seriesCount, series, axisRatio);
    const int32_t formats[2] = {leftFormat, rightFormat};

    // First pass: the label columns are as wide as their template and their widest label.
    int32_t columnWidth[2] = {labelWidth(font, leftLabelTemplate), labelWidth(font, rightLabelTemplate)};
    for (int32_t a = 0; a < 2; ++a)
        if (axes.axis[a].inUse)
            for (int32_t i = 0; i < axes.axis[a].labelCount; ++i)
                columnWidth[a] = std::max(
                    columnWidth[a], labelWidth(font, chartAxisLabel(axes.axis[a], i, formats[a]).c_str()));
    const int32_t leftColumn = columnWidth[0] ? columnWidth[0] + kLabelGap : 0;
    const int32_t rightColumn = columnWidth[1] ? columnWidth[1] + kLabelGap : 0;
    const int32_t plotLeft = x + 1 + leftColumn, plotTop = y + 1;
    // Two pixels go to the frame: a width of 400 with a left column of 45 and no right one leaves
    // 353.
    const int32_t plotWidth = width - leftColumn - rightColumn - 2;
    const int32_t plotBottom = plotTop + plotHeight;

    // Second pass: the labels drawn, with a grid line at each left label.
    for (int32_t a = 0; a < 2; ++a) {
        const ChartAxis& axis = axes.axis[a];
        if (!axis.inUse) continue;
        for (int32_t i = 0; i < axis.labelCount; ++i) {
            // At a plot height of 100 the five rows lie 1, 26, 51, 76 and 101 above plotBottom;
            // the last falls on the frame's top edge.
            const int32_t row = plotBottom - (i * plotHeight) / (axis.labelCount - 1) - 1;
            const std::string text = chartAxisLabel(axis, i, formats[a]);
            if (a == 0) {
                Font::drawText(font, bitmap, text.c_str(), x, row - 16, columnWidth[0], 20, kLabelColour, 3,
                               4, false, 0, 0, 0, 0, 0);
                line(bitmap, plotLeft - 1, row, plotLeft + plotWidth, row, grid);
            } else {
                Font::drawText(font, bitmap, text.c_str(), plotLeft + plotWidth + kLabelGap, row - 18,
                               columnWidth[1], 20, kLabelColour, 2, 4, false, 0, 0, 0, 0, 0);
            }
        }
    }

    // A single label would divide by zero in the spacing.
    if (xLabelCount > 1)
        for (int32_t j = 0; j < xLabelCount; ++j) {
            // Multiplying before dividing keeps rounding from adding up: the first tick is on the
            // frame's left edge and the last exactly on its right.
            const int32_t column = ((plotWidth + 1) * j) / (xLabelCount - 1) + plotLeft - 1;
            line(bitmap, column, plotBottom - 2, column, plotBottom + 2, 0);
            std::string text;
            formatNumber(text, 7, firstXLabel + j * xLabelStep, 10, true);
            Font::drawText(font, bitmap, text.c_str(), column - 30, plotBottom + 5, 60, 15, kLabelColour, 0,
                           1, false, 0, 0, 0, 0, 0);
        }

    // Drawn after the grid lines, whose ends and top line run over the frame's pixels.
    frameRect(bitmap, plotLeft - 1, plotTop - 1, plotWidth + 2, plotHeight + 2, 1, 0, false, 0, 0, 0, 0);

    for (int32_t s = 0; s < seriesCount; ++s) {
        const ChartSeries& c = series[s];
        // One point makes no line, and dx below divides by count - 1.
        if (c.count < 2) continue;
        float base = 0, unitsPerPixel = 0;
        if (c.axis <= 1) {
            const ChartAxis& axis = axes.axis[c.axis];
            base = axis.minimum;
            unitsPerPixel = (axis.maximum - axis.minimum) / float(plotHeight);
        } else {
            // base and top both start at 0, so a series' own scale still takes in zero: values
            // from 20 to 50 are drawn over 0 to 50.
            float top = 0;
            for (int32_t k = 0; k < c.count; ++k)
                if (hasValue(c.values[k])) {
                    base = std::min(base, c.values[k]);
                    top = std::max(top, c.values[k]);
                }
            unitsPerPixel = (top - base) / float(plotHeight);
        }
        // A scale of its own over values that are all 0 has no spread: nothing to draw.
        if (!(unitsPerPixel > 0)) continue;
        const float dx = float(plotWidth - 1) / float(c.count - 1);
        float offset = 0, lastOffset = 0;
        int32_t lastHeight = 0;
        // The offset advances over missing points too, so a gap keeps its width and later points
        // their place.
        for (int32_t k = 0; k < c.count; ++k, offset += dx) {
            const bool here = hasValue(c.values[k]);
            // With an axis of 0 to 400 and a plot height of 100, a pixel is 4 units and 350 lies
            // 87 pixels up. The 0 for a missing value is never drawn, as the segments on both
            // sides of it are skipped.
            const int32_t h = here ? int32_t(std::trunc((c.values[k] - base) / unitsPerPixel)) : 0;
            if (k > 0 && here && hasValue(c.values[k - 1]))
                drawAntialiasedLine(bitmap, int32_t(std::trunc(float(plotLeft) + lastOffset)),
                                    plotBottom - lastHeight - 1,
                                    int32_t(std::trunc(float(plotLeft) + offset)), plotBottom - h - 1,
                                    c.colour, true, plotLeft, plotTop, plotWidth, plotHeight, true);
            lastOffset = offset;
            lastHeight = h;
        }
    }
}

// The square is 3 x 3 pixels, centred on the given point.
void drawChartMarker(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour) {
    fillRect(bitmap, x - 1, y - 1, 3, 3, colour, false, 0, 0, 0, 0);
}
