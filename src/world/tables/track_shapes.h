// The two track shape tables: one row per 8-bit direction mask (bit d = direction d). A first byte
// of kNoTrackShape marks a mask that no track piece can have; otherwise the first byte is the number
// of directions and the second the piece's shape index (TrackPiece byte 15), the same in both tables.
#pragma once
#include <array>
#include <cstdint>

#pragma pack(push, 1)
struct TrackShapeRow {
    uint8_t directionCount; // kNoTrackShape: no piece can have this mask
    uint8_t shape;          // index among the valid masks in rising mask order
};
#pragma pack(pop)
static_assert(sizeof(TrackShapeRow) == 2);

constexpr uint8_t kNoTrackShape = 99;

// Ordinary steps: any mask without a 90-degree pair, so that a path may pass through partial shapes
// that its other direction completes.
extern const std::array<TrackShapeRow, 256> kTrackShapes;
// Strict steps (a path's last cell, a single chosen direction): only complete shapes: one direction
// (a track end), or every direction continuing straight on or through a 45-degree curve.
extern const std::array<TrackShapeRow, 256> kStrictTrackShapes;

inline bool isValidTrackShape(uint8_t mask, bool strict) {
    return (strict ? kStrictTrackShapes : kTrackShapes)[mask].directionCount != kNoTrackShape;
}
