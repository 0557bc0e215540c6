// Scan-line fillers for one map-cell primitive (a triangle or a planar four-cornered cell), read
// entirely from g_tileRasterState. One variant per shape x depth x light x colour kind.
#pragma once

void rasterPolyFlatPlain16();
void rasterPolyFlatTex16();
void rasterPolySmoothPlain16();
void rasterPolySmoothTex16();
void rasterTriFlatPlain16();
void rasterTriFlatTex16();
void rasterTriSmoothTex16();
void rasterTriSmoothPlain16();
void rasterPolyFlatPlain8();
void rasterPolyFlatTex8();
void rasterPolySmoothPlain8();
void rasterPolySmoothTex8();
void rasterTriFlatPlain8();
void rasterTriFlatTex8();
void rasterTriSmoothTex8();
void rasterTriSmoothPlain8();
