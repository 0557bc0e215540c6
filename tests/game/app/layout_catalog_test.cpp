// The joined layout catalog: what the kit writes from it and the control-text rows the program's start
// makes of it.
#include "game/game_fixture.h"

#include "app/layout_catalog.h"
#include "ui/control_texts.h"
#include "ui/win_layout.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

// Every layout the kit writes reads back to the same bytes and to the catalog's values, and each
// control's common record is written again from its decoded fields alone.
TEST(WinLayoutFormat, EveryKitLayoutRoundTrips) {
    for (const CatalogLayout& c : layoutCatalog()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = writeWinLayout(catalogWinLayout(c));
        WinLayout back;
        std::string error;
        ASSERT_TRUE(parseWinLayout(bytes.data(), bytes.size(), back, error)) << error;
        EXPECT_EQ(writeWinLayout(back), bytes);
        ASSERT_EQ(back.controls.size(), c.controls.size());
        for (size_t i = 0; i < c.controls.size(); ++i) {
            const CatalogControl& k = c.controls[i];
            const WinControlEntry& e = back.controls[i];
            SCOPED_TRACE(k.id);
            const ControlRecord& r = e.common;
            EXPECT_EQ(std::tuple(r.id, r.typeBit, r.layer, r.group, r.x, r.y, r.width, r.height, r.options,
                                 r.style),
                      std::tuple(k.id, k.typeBit, k.layer, k.group, k.x, k.y, k.width, k.height, k.options,
                                 k.style));
            uint8_t fresh[kCommonRecordSize] = {};
            encodeControlRecord(r, fresh);
            EXPECT_TRUE(std::equal(fresh, fresh + kCommonRecordSize, e.record.begin()));
        }
    }
}

TEST_F(GameMainTest, CatalogRowsTextsAndLayoutsComeFromOneSource) {
    startUp(); // the program's start hands the joined catalog to the control-text table
    const std::vector<ControlTextRow>& rows = controlTextRows();
    ASSERT_GE(rows.size(), 3u);
    const ControlTextRow first[] = {{25, 0, 3135, 1674}, {25, 1, 3135, 1675}, {25, 0, 3136, 1676}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].layoutIndex, first[i].layoutIndex);
        EXPECT_EQ(rows[i].kind, first[i].kind);
        EXPECT_EQ(rows[i].controlId, first[i].controlId);
        EXPECT_EQ(rows[i].textNumber, first[i].textNumber);
    }
    std::map<int, std::string> texts;
    std::set<std::string> names;
    for (const CatalogLayout& l : layoutCatalog()) {
        EXPECT_TRUE(names.insert(l.name).second) << l.name;
        std::set<int> ids;
        for (const CatalogControl& c : l.controls) {
            // Id 0 is a control nothing names (a backdrop, a label): it may repeat.
            EXPECT_TRUE(c.id == 0 || ids.insert(c.id).second) << l.name << " id " << c.id;
            EXPECT_TRUE(c.id < kFirstDynamicId) << l.name << " id " << c.id;
            for (const CatalogText& t : {c.caption, c.help}) {
                if (!t.number) continue;
                ASSERT_NE(t.english, nullptr);
                auto [it, fresh] = texts.emplace(t.number, t.english);
                EXPECT_TRUE(fresh || it->second == t.english) << "text " << t.number;
            }
        }
        std::vector<uint8_t> bytes = writeWinLayout(catalogWinLayout(l));
        WinLayout back;
        std::string error;
        EXPECT_TRUE(parseWinLayout(bytes.data(), bytes.size(), back, error)) << l.name << ": " << error;
        EXPECT_EQ(back.controls.size(), l.controls.size());
    }
}

} // namespace
