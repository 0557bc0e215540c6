// Drawing the screens' pictures in the map's style: light from the upper left, material ramps, a
// dark rim. Shapes, shaded solids, scenery, faces, cargo and tool pictures the screens' sets share.
#pragma once
#include "datakit/gen_images.h"
#include "datakit/materials.h"

#include <cstdint>
#include <vector>

namespace kit {

// Steps of the colour cube, clamped to 0..5 when picked.
struct Rgb6 {
    int r, g, b;
};
uint8_t pick(Rgb6 c, int lighter = 0);

// Shapes in one colour.
void disc(Canvas& c, int cx, int cy, int r, uint8_t colour);
void ellipse(Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour);
void line(Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour, int thickness = 1);
void triangle(Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, uint8_t colour);

// A colour of the ramp for a level 0..1 (dark to light), ordered dithering between its steps so a
// gradient of few colours still runs smoothly; (x, y) picks the dither cell.
uint8_t ramped(const std::vector<uint8_t>& ramp, double level, int x, int y);
// A vertical gradient through the ramp, first colour at the top.
void verticalGradient(Canvas& c, int x, int y, int w, int h, const std::vector<uint8_t>& ramp);
// A sphere or a dome lit from the upper left, through the ramp (dark first).
void ball(Canvas& c, int cx, int cy, int r, const Ramp& ramp);
// A raised slab: lit top and left edges, shaded bottom and right, a dark rim; sunk when pressed.
void slab(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, bool pressed = false);
// A dark rim around every drawn (not clear) pixel that meets a clear one or the canvas edge.
void rimFigure(Canvas& c, uint8_t rim);
// The picture pasted over another, its clear pixels letting the other show.
void paste(Canvas& onto, const Canvas& picture, int x, int y);
// A material's texture over a rectangle: each pixel a tone of the ramp by a deterministic noise.
void speckle(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, uint32_t seed, int base = 1);
// A deterministic hash of small integers, for textures and variation.
uint32_t mix(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// A head and shoulders: hair, skin, eyes, brows, nose, mouth and coat chosen by the number, so the
// faces differ; a chairman in a high collar and a dark coat. Drawn into (x, y, w, h).
void face(Canvas& c, int x, int y, int w, int h, int n, bool chairman);

// A landscape under the sky: hills lit from the left, trees, the ground up to the horizon at y.
void landscape(Canvas& c, int horizon, uint32_t seed);

// A cargo as a small picture, centred in (x, y, size, size): a heap of coal, a crate of goods, a
// sheaf of grain, a barrel of oil, mail bags, passengers... by cargo row.
void cargoPicture(Canvas& c, int x, int y, int size, int cargo);

} // namespace kit
