// The construction tools' commands: bulldozing and laying track.
#include "mapview/mapview_commands.h"

#include "core/command_table.h"
#include "mapview/bulldozing.h"
#include "mapview/track_laying.h"

namespace {

// Each row joins a command's run function and its check with the offset of the company field
// inside the command, which tells who acts.
constexpr CommandRow kRows[] = {
    commandRow<BulldozeCommand, runBulldozeCommand, acceptBulldozeCommand>(CommandActor::Company,
                                                                         offsetof(BulldozeCommand, company)),
    commandRow<LayTrackCommand, runLayTrackCommand, layTrackCommandValid>(CommandActor::Company,
                                                                          offsetof(LayTrackCommand, company)),
};

} // namespace

// The span points at the constant table above, which lasts for the whole run.
std::span<const CommandRow> mapViewCommandRows() {
    return kRows;
}
