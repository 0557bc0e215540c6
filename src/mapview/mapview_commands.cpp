// The construction tools' commands: bulldozing and laying track.
#include "sim/command_table.h"
#include "mapview/bulldozing.h"
#include "mapview/track_laying.h"

namespace {

constexpr CommandRow kRows[] = {
    commandRow<BulldozeCommand, runBulldozeCommand, acceptBulldozeCommand>(Bulldoze, CommandActor::Company,
                                                                         offsetof(BulldozeCommand, company)),
    commandRow<LayTrackCommand, runLayTrackCommand, layTrackCommandValid>(LayTrack, CommandActor::Company,
                                                                          offsetof(LayTrackCommand, company)),
};

} // namespace

std::span<const CommandRow> mapViewCommandRows() {
    return kRows;
}
