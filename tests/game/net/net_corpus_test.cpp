// With KDX_NET_CORPUS set, writes the seeds of fuzz/fuzz_net_messages.cpp there: a message of each
// type, a fragmented file and a roster, in the fuzz target's record format.
#include "engine/checksum.h"
#include "engine/compressor.h"
#include "net/message_layer.h"
#include "world/net_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// flags: bit 0 to the client, bit 3 checksum made right by the harness (set anyway).
void appendMessage(std::vector<uint8_t>& out, bool toClient, uint8_t type, const std::vector<uint8_t>& body,
                   uint16_t id) {
    // The same 3-byte head that the message layer reads: type, then fragment count with the low
    // byte first.
    std::vector<uint8_t> message{type, uint8_t(netFragmentCount(uint32_t(body.size()))),
                                 uint8_t(netFragmentCount(uint32_t(body.size())) >> 8)};
    message.insert(message.end(), body.begin(), body.end());
    for (size_t at = 0, i = 0; at < message.size(); at += kNetMaxPayload, ++i) {
        uint32_t n = uint32_t(std::min<size_t>(kNetMaxPayload, message.size() - at));
        std::vector<uint8_t> p = buildNetPacket(message.data() + at, n, id, uint16_t(i));
        // Each packet becomes one record: flags, a fixed 1, the packet's length in two bytes, then
        // the packet. The chat "hi" is 3 + 3 + 7 = 13 bytes long, so its record starts 9, 1, 13,
        // 0.
        out.insert(out.end(), {uint8_t(toClient ? 9 : 8), 1, uint8_t(p.size()), uint8_t(p.size() >> 8)});
        out.insert(out.end(), p.begin(), p.end());
    }
}
// Low byte first whatever the machine's own order: 1000 becomes E8 03 00 00.
std::vector<uint8_t> u32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
} // namespace

TEST(NetCorpus, WritesSeedsWhenAsked) {
    const char* dir = std::getenv("KDX_NET_CORPUS");
    // An ordinary test run skips here and writes no files.
    if (!dir) GTEST_SKIP() << "KDX_NET_CORPUS not set";
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so the file is closed when the statement ends. The directory
        // must exist already, as a stream does not create it.
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    NetPlayerRow row{};
    row.playerId = 2002;
    row.version = kNetProgramVersion;
    std::memcpy(row.name, "Joiner", 7);
    std::vector<uint8_t> rowBytes(reinterpret_cast<uint8_t*>(&row), reinterpret_cast<uint8_t*>(&row) + 327);
    // Types without a case keep an empty body and go to the client.
    for (uint8_t type = 1; type <= 19; ++type) {
        std::vector<uint8_t> body;
        bool toClient = true;
        switch (type) {
        case 1:
        case 3:
            body = {0x10, 0};
            break;
        case 2:
            // Message id 16, a count of 2 fragments, and a bitmap with only its lowest bit set.
            body = {0x10, 0, 2, 0, 1, 0};
            break;
        case 4:
            body = {'h', 'i', 0};
            break;
        case 5:
            body = rowBytes;
            toClient = false;
            break;
        case 7:
            // Growing the body fills it with zeros, so it reads 3, then 12, then four zero bytes.
            body = u32(3), body.resize(12);
            body[4] = 12;
            toClient = false;
            break;
        case 8:
            body.resize(12);
            break;
        case 9:
            body = u32(1000);
            break;
        case 15:
            body.resize(30);
            toClient = false;
            break;
        case 18:
            toClient = false;
            break;
        default:
            break;
        }
        std::vector<uint8_t> seed;
        // Each type gets a message id of its own, 101 to 119.
        appendMessage(seed, toClient, type, body, uint16_t(100 + type));
        write("type" + std::to_string(type), seed);
    }
    // A roster: serial, session row, one row.
    std::vector<uint8_t> roster = u32(5);
    roster.resize(87);
    // The session row starts at offset 4 and has its host's id 4 bytes in; E8 03 is 1000. The row
    // count is at offset 83.
    roster[4 + 4] = 0xE8, roster[4 + 5] = 3;
    roster[83] = 1;
    // The row takes the host's id in place of 2002. This must come after the loop, which uses the
    // same bytes for the type 5 seed.
    rowBytes[0] = 0xE8, rowBytes[1] = 3, rowBytes[2] = rowBytes[3] = 0;
    roster.insert(roster.end(), rowBytes.begin(), rowBytes.end());
    std::vector<uint8_t> seed;
    appendMessage(seed, true, 6, roster, 300);
    write("roster", seed);
    // A saved game of 2000 bytes, three packets.
    std::vector<uint8_t> file(2000);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i * 7);
    // A saved game has its name at offset 4; the fifth byte copied is the closing zero.
    std::memcpy(file.data() + 4, "Seed", 5);
    std::vector<uint8_t> packed(lzCompressBound(2000));
    // The buffer is made for the worst case, then cut to the size really packed, so no padding
    // enters the checksum or the message.
    packed.resize(lzCompress(packed.data(), packed.size(), file.data(), 2000));
    // The body starts with three 4-byte values: the unpacked size, 1, and a checksum taken over
    // the packed bytes, not the original ones.
    std::vector<uint8_t> body = u32(2000), one = u32(1), sum = u32(checksum(packed.data(), packed.size()));
    body.insert(body.end(), one.begin(), one.end());
    body.insert(body.end(), sum.begin(), sum.end());
    body.insert(body.end(), packed.begin(), packed.end());
    seed.clear();
    appendMessage(seed, true, 16, body, 400);
    write("file", seed);
}
