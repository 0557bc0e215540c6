/*
 * Covers window layouts from bytes to running dialogs: writing and parsing the binary format,
 * refusing damaged input, mapping layout names to text rows, and loading layouts from a pack into
 * a Window. Most format tests start from sampleLayout(), whose bytes are compared, damaged or cut.
 * The loading tests write a language file and a small pack first, since loadLayout() finds its
 * layout by name in an open pack and takes control texts from the catalog. The last test follows a
 * loaded dialog through the modal loop with queued mouse events.
 */
#include "ui/ui_fixture.h"

#include "platform/message_box.h"
#include "platform/process.h"
#include "ui/control_texts.h"
#include "ui/layout_catalog.h"
#include "ui/win_layout.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// Gives the common fields known values that the tests can look for, with x derived from the id:
// control 5 lies at x 50.
WinControlEntry entry(uint32_t typeBit, uint16_t id, int8_t layer = 0) {
    WinControlEntry e;
    e.typeBit = typeBit;
    e.common.id = id;
    e.common.typeBit = uint16_t(typeBit);
    e.common.layer = layer;
    e.common.x = int16_t(10 * id);
    e.common.y = 5;
    e.common.width = 30;
    e.common.height = 20;
    e.common.options = 0x12345678;
    e.common.tint = 0x7C00;
    e.common.pressSound = 3;
    // The record gets the full length of its kind. Writing lays the common fields over its start,
    // so 0xAB survives just in the bytes that belong to the kind.
    e.record.assign(controlRecordSize(typeBit), 0xAB); // kind bytes the base leaves alone
    return e;
}

WinLayout sampleLayout() {
    WinLayout l;
    l.header.flagByte = 9;
    l.header.w = 320;
    l.header.h = 200;
    l.header.frameX = 4;
    l.header.frameY = 4;
    l.header.frameW = 312;
    l.header.frameH = 192;
    l.header.movable = 1;
    l.header.helpLineControlId = 3;
    l.header.headerWord = 0xDEADBEEF;
    l.imageSetName = "backgr.imb";
    // One control for each single type bit from 0x1 to 0x200, with ids 1 to 10 in the same order.
    const uint32_t kinds[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
    uint16_t id = 1;
    for (uint32_t k : kinds) {
        WinControlEntry e = entry(k, id, int8_t(id % 3));
        // The id moves on before the texts are made, so control 5 gets "help 6", and the controls
        // with even ids are the ones that get a topic.
        ++id;
        e.helpText = "help " + std::to_string(id);
        if (id % 2) e.helpTopic = "topic";
        if (trailingBlockCode(k)) e.trailingText = "caption";
        l.controls.push_back(e);
    }
    return l;
}

TEST(WinLayoutFormat, RoundTripsByteForByte) {
    std::vector<uint8_t> bytes = writeWinLayout(sampleLayout());
    // marker, header, empty-or-not block, marker; per entry marker, type, three blocks, record,
    // trailing block where the kind has one, marker; end marker.
    size_t expected = 4 + 65 + 8 + 11 + 4 + 4;
    // The fixed part is marker 4, header 65, block head 8, "backgr.imb" with its terminator 11,
    // marker 4 and end marker 4. An absent help topic still costs its 8-byte block head, whereas a
    // kind without a trailing block writes nothing for it.
    for (const WinControlEntry& e : sampleLayout().controls)
        expected += 4 + 4 + (8 + (e.helpTopic ? e.helpTopic->size() + 1 : 0)) + (8 + e.helpText->size() + 1) +
                    8 + e.record.size() + (trailingBlockCode(e.typeBit) ? 8 + 8 : 0) + 4;
    EXPECT_EQ(bytes.size(), expected);
    WinLayout back;
    std::string error;
    ASSERT_TRUE(parseWinLayout(bytes.data(), bytes.size(), back, error)) << error;
    // Writing the parsed layout again must give the same bytes, which also covers the fields that
    // are not compared one by one below.
    EXPECT_EQ(writeWinLayout(back), bytes);
    EXPECT_EQ(back.header.headerWord, 0xDEADBEEFu);
    EXPECT_EQ(back.controls.size(), 10u);
    EXPECT_EQ(back.controls[1].common.options, 0x12345678u);
    EXPECT_EQ(back.controls[1].record[60], 0xAB);
    EXPECT_EQ(back.controls[8].trailingText, "caption");
    EXPECT_FALSE(back.controls[2].trailingText);
    // The common record sits at the documented offsets.
    const uint8_t* rec = back.controls[0].record.data();
    EXPECT_EQ(rec[0], 1);
    EXPECT_EQ(rec[7], 10);
    // Numbers are stored low byte first: the tint is bytes 18 and 19, and byte 31 holds 0x78, the
    // lowest byte of the options 0x12345678.
    EXPECT_EQ(rec[18] | rec[19] << 8, 0x7C00);
    EXPECT_EQ(rec[21], 3);
    EXPECT_EQ(rec[31], 0x78);
    // The filler was 0xAB, so a zero here shows that byte 35 still belongs to the common part.
    EXPECT_EQ(rec[35], 0);
}

TEST(WinLayoutFormat, BadLayoutsAreRefusedWithAReason) {
    const std::vector<uint8_t> good = writeWinLayout(sampleLayout());
    // Returns the parser's reason, or "accepted" when it took the bytes. The vector comes by
    // value, so the caller's copy stays as it was.
    auto refuse = [](std::vector<uint8_t> bytes) {
        WinLayout l;
        std::string error;
        bool ok = parseWinLayout(bytes.data(), bytes.size(), l, error);
        return ok ? std::string("accepted") : error;
    };
    // Unknown type bit in the first entry.
    std::vector<uint8_t> unknown = good;
    // The same sum as the fixed size above, but the last 4 is now the opening marker of the first
    // entry, which puts its type at offset 96.
    const size_t firstType = 4 + 65 + 8 + 11 + 4 + 4;
    unknown[firstType] = 0;
    unknown[firstType + 1] = 0x04; // 0x400
    EXPECT_NE(refuse(unknown).find("unknown control type 1024"), std::string::npos);
    // A block length running past the end.
    std::vector<uint8_t> longBlock = good;
    // The image set block starts at offset 69, with its length in the second four bytes. Offset 76
    // is the highest byte of that length, so 0x7F claims more than two billion bytes.
    longBlock[4 + 65 + 4 + 3] = 0x7F;
    EXPECT_NE(refuse(longBlock).find("does not fit"), std::string::npos);
    // Every truncation is refused, never read past.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_NE(refuse(cut), "accepted") << n;
    }
    // No controls: the end marker straight after 2001.
    WinLayout empty;
    std::vector<uint8_t> e = writeWinLayout(empty);
    WinLayout l;
    std::string error;
    ASSERT_TRUE(parseWinLayout(e.data(), e.size(), l, error));
    EXPECT_TRUE(l.controls.empty());
}

TEST(ControlTexts, LayoutNamesMapToTheirRows) {
    EXPECT_EQ(controlTextIndexForLayout("setup.win"), 25);
    EXPECT_EQ(controlTextIndexForLayout("bpaddtr2.win"), 2);
    EXPECT_EQ(controlTextIndexForLayout("CHAT.win"), 40);
    EXPECT_EQ(controlTextIndexForLayout("nothing.win"), -1);
    // The set-up layout may go by another name; that name leads to the same row, 25, as
    // "setup.win", whatever its case.
    g_setupLayoutName = "set.win";
    EXPECT_EQ(controlTextIndexForLayout("SET.WIN"), 25);
    // The name is global and would otherwise change the lookups of later tests.
    g_setupLayoutName.clear();
}

// Supplies what loadLayout() needs around it: language texts, a control text catalog and a way to
// put layouts into an open pack.
class LayoutLoading : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string lng = "1674 \"Start\"\n1675 \"Starts a new game\"\n1676 \"Quit\"\n"
                          "2935 \"short read\"\n2936 \"missing %1\"\n";
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        // The language file has to be written before this call, which reads it.
        loadLanguageTables();
        setControlTextCatalog(kTextCatalog);
    }
    void TearDown() override {
        setControlTextCatalog({});
        UiTest::TearDown();
    }
    // The set-up screen's first controls with their texts, handed over as the program's start hands
    // the whole catalog.
    static constexpr CatalogControl kSetupControls[] = {
        {kButtonControl, 3135, 0, 0, 0, 0, 0, 0, 0, {1674, "Start"}, {1675, "Starts a new game"}},
        {kButtonControl, 3136, 0, 0, 0, 0, 0, 0, 0, {1676, "Quit"}, {}},
    };
    static constexpr CatalogLayout kTextCatalog[] = {
        {"SETUP.WIN", 320, 200, 0, 0, 320, 200, 0, 0, kSetupControls}};
    // One pack holding the named items.
    void writePack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
        // The pack is a count, then 12 bytes per item (name hash, offset, size), then the
        // contents. Two items of 10 and 5 bytes give a head of 28 bytes and the offsets 0 and 10.
        std::vector<uint8_t> head, body;
        auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
            for (int i = 0; i < 4; ++i)
                v.push_back(uint8_t(x >> (8 * i)));
        };
        put32(head, uint32_t(items.size()));
        for (auto& [name, bytes] : items) {
            put32(head, packNameHashA(name));
            // Taken before the item's bytes are appended, so the offset counts from the start of
            // the contents and not of the file.
            put32(head, uint32_t(body.size()));
            put32(head, uint32_t(bytes.size()));
            body.insert(body.end(), bytes.begin(), bytes.end());
        }
        head.insert(head.end(), body.begin(), body.end());
        ASSERT_TRUE(plat::writeFile("data/test.pk2", head.data(), head.size()));
        openPackFile("data/test.pk2");
    }
};

TEST_F(LayoutLoading, KitLayoutLoadsWithItsControlTexts) {
    WinLayout l = sampleLayout();
    l.controls[0].common.id = 3135; // takes caption 1674 and help text 1675 in SETUP.WIN
    l.controls[1].common.id = 3136;
    l.controls[1].helpText.reset();
    l.imageSetName.reset();             // no image sets in this pack
    l.controls[3].trailingText.reset(); // nor the list's row image set
    writePack({{"SETUP.WIN", writeWinLayout(l)}});
    Window w;
    // The pack holds "SETUP.WIN" and the load asks for "setup.win", so the case of the name must
    // not matter.
    ASSERT_EQ(w.loadLayout(40, 30, "setup.win"), &w);
    // The position comes from the arguments, while the sizes and the frame come from the layout
    // header.
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.originY, 30);
    EXPECT_EQ(w.w, 320);
    EXPECT_EQ(w.layoutHeight, 200);
    EXPECT_EQ(w.frameW, 312);
    EXPECT_EQ(w.helpLineControlId, 3);
    EXPECT_FALSE(w.imageSetName);
    EXPECT_EQ(g_refreshSuspended, 0);
    int count = 0;
    for (Control* c = w.firstControl; c; c = c->next)
        ++count;
    EXPECT_EQ(count, 13); // the scroll bar adds its two arrow buttons, the drop-down list its button
    Control* first = w.findControl(3135);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->helpText, "Starts a new game");
    EXPECT_EQ(first->rec.typeBit, kButtonControl);
    EXPECT_EQ(first->rec.font, 2);
    EXPECT_EQ(first->enable, kEnableVisible | kEnableInput);
    // Control 3136 has neither a help text of its own nor one in the catalog, which leaves an
    // empty string.
    EXPECT_EQ(w.findControl(3136)->helpText, "");
    // Control 5 is not in the catalog and keeps the text from its layout. Its initialX of 50 is
    // relative to the window, without the window's own 40.
    EXPECT_EQ(w.findControl(5)->helpText, "help 6");
    EXPECT_EQ(w.findControl(5)->initialX, 50);
}

TEST_F(LayoutLoading, ARefusedLayoutStopsTheProgramWithTheReason) {
    std::vector<uint8_t> bytes = writeWinLayout(sampleLayout());
    bytes.erase(bytes.end() - 4, bytes.end()); // no end marker
    writePack({{"BROKEN.WIN", bytes}});
    Window w;
    try {
        // A fatal stop reaches the test as a ProcessExit exception; FAIL() runs just when the call
        // returns normally.
        w.loadLayout(0, 0, "broken.win");
        FAIL() << "no fatal stop";
    } catch (const plat::ProcessExit&) {
    }
    // The refused layout must not leave controls behind in the window.
    EXPECT_EQ(w.firstControl, nullptr);
}

uint32_t kitDialogCallback(UiEvent* ev) {
    if (ev->type == EV_CONTROL_RELEASED && (ev->p1 == 3 || ev->p1 == 4)) {
        // The event is rewritten in place and p1 is left alone, so the id of the released button,
        // 3 or 4, becomes the result of the modal loop.
        ev->type = EV_END_MODAL; // the answer is the button's id
        return 0;
    }
    return 1;
}

TEST_F(LayoutLoading, KitTestDialogStacksAndRunsModally) {
    const CatalogLayout* kit = nullptr;
    for (const CatalogLayout& l : toolkitCatalog())
        if (std::string(l.name) == "KITTEST.WIN") kit = &l;
    ASSERT_NE(kit, nullptr);
    writePack({{"KITTEST.WIN", writeWinLayout(catalogWinLayout(*kit))}});
    Window under, dialog;
    ASSERT_EQ(under.loadLayout(0, 0, "kittest.win"), &under);
    // The lower window goes on the stack before the dialog runs, so closing the dialog has
    // something to uncover.
    addWindowToStack(&under, 1, true, 0);
    ASSERT_EQ(dialog.loadLayout(100, 100, "kittest.win"), &dialog);
    // The zone lies below both buttons; the buttons are the topmost layer.
    EXPECT_EQ(dialog.lastControl->rec.id, 5);
    EXPECT_EQ(dialog.firstControl->rec.id, 1);
    // The dialog stands at (100, 100), so this point is (60, 80) inside it and the presses below
    // are at (140, 50).
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 160, 180)); // over the zone, below the buttons
    pushInputEvent(makeEvent(EV_LEFT_DOWN, 240, 150));  // the second button of the dialog
    pushInputEvent(makeEvent(EV_LEFT_UP, 240, 150));
    EXPECT_EQ(runModalWindow(&dialog, kitDialogCallback, 0, 0, false, 0), 4u);
    EXPECT_EQ(g_topWindow, &dialog);
    EXPECT_EQ(g_topWindow->below, &under);
    EXPECT_EQ(g_hoveredControl, dialog.findControl(2)); // the move before the press found the zone
    // The modal loop leaves its window on the stack, and closing it is the caller's part.
    closeWindow(&dialog);
    EXPECT_EQ(g_topWindow, &under);
}

} // namespace
