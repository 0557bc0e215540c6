// The rows of the command table, one per command type, kept by the subsystem that owns the command;
// the pipeline gathers them (sim/command_table.h). A row says how big the record is, which of its
// fields names the acting company, player, train or station (the host's sender check), whether a peer
// may send it, and what runs it. Declared here so that every layer of the simulation can keep its rows;
// each declares its own in its commands header.
//
// A new command is one payload type (its id and name inside, see world/command_record.h) in the owning
// subsystem's commands header, and one row and one handler in its commands file:
//     void runThing(const ThingCommand& c) { ... }
//     commandRow<ThingCommand, runThing>(CommandActor::Company, offsetof(ThingCommand, company)),
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "world/command_record.h"

// What the host compares with the sender's seat before it takes a client's command.
enum class CommandActor : uint8_t {
    None,    // anyone may send it
    Company, // a company id byte: the sender's company
    Player,  // a player id byte: the sender's player
    Train,   // a u16 train id: a live train of the sender's company
    Station, // a u16 station id: a live station of the sender's company
};

struct CommandRow {
    uint32_t type = 0;
    const char* name = nullptr; // the payload type's name, for logs and reports
    uint32_t minSize = 0;       // whole record, header included; equal to maxSize except for set-up commands
    uint32_t maxSize = 0;
    CommandActor actor = CommandActor::None;
    uint8_t actorOffset = 0; // from the start of the record
    // Runs the moment it arrives once the game has started, ahead of the queue (the game speed).
    bool runsAtOnce = false;
    // Null: every record of the right size may come from a peer.
    bool (*acceptFromPeer)(const void* record) = nullptr;
    // Null: the host takes it from any client whose actor check passes; else also this check of the
    // sending client's network player id against the record.
    bool (*acceptFromSender)(uint32_t senderNetPlayerId, const void* record) = nullptr;
    // Runs a record of the right size on every machine at the same game minute.
    void (*run)(const void* record) = nullptr;
};

// The handler of a command whose subsystem is not built yet: the command is carried and changes nothing.
template <typename Payload> void commandNotBuilt(const Payload&) {}
// The validator of most commands: any record of the right size may come from a peer.
template <typename Payload> bool anyFromPeer(const Payload&) {
    return true;
}
// The validator of a command no part of the program builds: a peer may not send it.
template <typename Payload> bool neverFromPeer(const Payload&) {
    return false;
}

template <typename Payload> Payload readCommand(const void* record) {
    Payload p;
    std::memcpy(&p, record, sizeof p);
    return p;
}

template <GameCommandPayload Payload, void (*Run)(const Payload&) = commandNotBuilt<Payload>,
          bool (*Accept)(const Payload&) = anyFromPeer<Payload>>
constexpr CommandRow commandRow(CommandActor actor = CommandActor::None, size_t actorOffset = 0) {
    static_assert(Payload::kId >= 1 && Payload::kId <= kCommandTypeCount &&
                  sizeof(Payload) <= kLargestCommandSize);
    CommandRow row;
    row.type = Payload::kId;
    row.name = Payload::kName;
    row.minSize = row.maxSize = sizeof(Payload);
    row.actor = actor;
    row.actorOffset = static_cast<uint8_t>(actorOffset);
    row.run = [](const void* record) { Run(readCommand<Payload>(record)); };
    row.acceptFromPeer = [](const void* record) { return Accept(readCommand<Payload>(record)); };
    return row;
}
