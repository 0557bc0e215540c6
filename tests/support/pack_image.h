// Pack files made by the tests themselves.
#pragma once
#include "engine/pack_archive.h"

#include <cstdint>
#include <string>
#include <vector>

struct PackItem {
    std::string name;
    std::string data;
};

// A PK2 image holding each item under hash A of its name.
inline std::string pk2Image(const std::vector<PackItem>& items) {
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += char(v >> (8 * i));
    };
    std::string head, body;
    put32(head, uint32_t(items.size()));
    for (const PackItem& it : items) {
        put32(head, packNameHashA(it.name));
        put32(head, uint32_t(body.size()));
        put32(head, uint32_t(it.data.size()));
        body += it.data;
    }
    return head + body;
}
