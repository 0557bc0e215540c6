/*
 * Exercises pack archives, the resource cache on top of them and the palette tables read through
 * them. Tests build pack images in memory, write them to disk and open them; a seek or an open by
 * name then selects an item, and each read continues from that position. Items are found by hash A
 * of their name, or by hash B when no open pack holds hash A. Fatal errors surface as a
 * ProcessExit exception, whose message box text is compared, and the engine core state is reset
 * before the next one is provoked.
 */
#include "engine/color_tables.h"
#include "engine/pack_archive.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <map>

namespace {

// Appends the low byte first, whatever the byte order of the machine running the test.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char(v >> (8 * i));
}

// The hash goes into the directory as given, so tests that seek by number can use small values
// such as 1 and 2 instead of hashing a name.
struct Item {
    uint32_t hash;
    std::string data;
};

// A pack image: PK2 offsets count from the end of the directory, PAK offsets from the file start.
std::string packImage(const std::vector<Item>& items, bool pak = false) {
    // The two formats also differ in the item count: two bytes in a PAK, four in a PK2. The
    // 12-byte directory entries of hash, offset and size have the same layout.
    std::string head, body;
    if (pak)
        head += {char(items.size()), char(items.size() >> 8)};
    else
        put32(head, uint32_t(items.size()));
    // For a PAK with two items the data begins at 2 + 12 x 2 = 26, and that is added to each
    // offset; for a PK2 the first offset is 0.
    size_t base = pak ? head.size() + 12 * items.size() : 0;
    for (const Item& it : items) {
        put32(head, it.hash);
        put32(head, uint32_t(base + body.size()));
        put32(head, uint32_t(it.data.size()));
        body += it.data;
    }
    return head + body;
}

class Packs : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        plat::makeDir("data");
        // In these texts %1 takes the name of the item or file and %2 the hash. The tests compare
        // complete messages, so the wording here and the expected strings belong together.
        writeText("default2.lng", "2935 \"short read\"\n2936 \"missing %1 #%2\"\n2938 \"cannot open %1\"\n");
        loadLanguageTables();
    }
    void writeText(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(plat::writeFile(name, bytes.data(), bytes.size()));
    }
    // Looks up the size under the same hash the open will use: A when a pack holds it, otherwise
    // B. A name found under neither ends in the fatal stop.
    std::string readItem(std::string_view name) {
        uint32_t a = packNameHashA(name);
        uint32_t size = packItemSize(packHashExists(a) ? a : packNameHashB(name));
        openPackItem(name);
        std::string out(size, '\0');
        readPackBytes(out.data(), size);
        return out;
    }
    // The text of the fatal stop that the call ends in.
    template <class F> std::string fatalText(F f) {
        try {
            f();
        } catch (const plat::ProcessExit&) {
            // The last box is taken because earlier stops in the same test leave theirs in the
            // list. The two bracketed texts keep a stop without a box apart from a call that
            // simply returned.
            return plat::shownMessageBoxes().empty() ? "<no box>" : plat::shownMessageBoxes().back().text;
        }
        return "<no stop>";
    }
};

TEST(PackHash, KnownValues) {
    EXPECT_EQ(packNameHashA("A"), 3429651836u);
    EXPECT_EQ(packNameHashA(""), 7u);
    EXPECT_EQ(packNameHashA("a"), packNameHashA("A"));
    EXPECT_EQ(packNameHashA("\xe9"), 3429651748u); // bytes above 127 are sign-extended
    EXPECT_EQ(packNameHashB(""), 0u);
    EXPECT_EQ(packNameHashB("A"), 130u);
    EXPECT_EQ(packNameHashB("ab"), 4420u); // from the last byte: h=132, then (132<<5)+65+131
    // For a single byte the result is twice its signed value: 2 x 65 = 130 above, and 2 x -23 =
    // -46 here.
    EXPECT_EQ(packNameHashB("\xe9"), uint32_t(-46));
}

TEST_F(Packs, LaterNamesOverrideAndOnlyNamesBelowTheBoundOpen) {
    writeText("data/a.pk2",
              packImage({{packNameHashA("item.dat"), "from a"}, {packNameHashA("only.a"), "A!"}}));
    // The capitals matter: by plain byte order B.PK2 would sort before a.pk2 and lose. Its item
    // has to win, so pack names are ordered without regard to case.
    writeText("data/B.PK2", packImage({{packNameHashA("ITEM.DAT"), "from b"}}));
    writeText("data/zzzzzzzzz.pk2", packImage({{packNameHashA("item.dat"), "never"}}));
    writeText("data/c.pak", packImage({{packNameHashA("item.dat"), "not scanned"}}, true));
    openPackArchives();
    EXPECT_EQ(openPackCount(), 2);
    EXPECT_EQ(readItem("item.dat"), "from b");
    EXPECT_EQ(readItem("only.a"), "A!");
    EXPECT_TRUE(packItemExists("Only.A"));
    EXPECT_FALSE(packItemExists("nothing"));
}

TEST_F(Packs, NoMoreThanTenPacksTheHighestNamesFirst) {
    // Twelve packs, a to l, hold the same item, two more than may be open. Reading l back shows
    // that the limit does not cut off the highest name.
    for (char c = 'a'; c <= 'l'; ++c)
        writeText(std::string("data/") + c + ".pk2", packImage({{packNameHashA("x"), std::string(1, c)}}));
    openPackArchives();
    EXPECT_EQ(openPackCount(), kMaxPacks);
    EXPECT_EQ(readItem("x"), "l");
}

TEST_F(Packs, Pk2OffsetsAreRelativePakOffsetsAbsolute) {
    writeText("data/one.pk2", packImage({{1, "first"}, {2, "second"}}));
    writeText("old.PAK", packImage({{3, "pak item"}, {4, "more"}}, true));
    // Both paths differ from the written names in case, and the first also in its separators, yet
    // they must open the same files.
    openPackFile(".\\DATA\\one.pk2");
    openPackFile("OLD.pak");
    // PK2: directory of 2 entries ends at 28; "second" follows "first".
    EXPECT_EQ(seekPackItem(2), 28u + 5u);
    // The count takes 2 bytes, the two directory entries 24 and the first item 8, so the second
    // item starts at 34.
    EXPECT_EQ(seekPackItem(4), 2u + 24u + 8u);
    char buf[4];
    readPackBytes(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "more");
}

// The directory holds only hash B of the name, so both the existence check and the read must fall
// back to it.
TEST_F(Packs, ItemFoundByHashBWhenHashAIsAbsent) {
    writeText("data/k.pk2", packImage({{packNameHashB("Palt0001.pal"), "bee"}}));
    openPackArchives();
    EXPECT_TRUE(packItemExists("PALT0001.PAL"));
    EXPECT_EQ(readItem("palt0001.pal"), "bee");
}

TEST_F(Packs, PositionStackResumesTheOuterItem) {
    std::string outer;
    put32(outer, 11);
    put32(outer, 22);
    writeText("data/k.pk2", packImage({{1, outer}, {2, "inner"}}));
    openPackArchives();
    seekPackItem(1);
    EXPECT_EQ(readPackU32(), 11u);
    // Reading the first word has moved the position 4 bytes into item 1. That place is saved, so
    // after the pop the next read gives 22 and not 11 again.
    pushPackPosition();
    seekPackItem(2);
    char buf[5];
    readPackBytes(buf, 5);
    popPackPosition();
    EXPECT_EQ(readPackU32(), 22u);
    popPackPosition(); // empty: nothing happens
}

TEST_F(Packs, BlocksAreReadWithTheirLength) {
    std::string item;
    // A block is one word that the reader skips, a length word and then that many bytes. The
    // second block has length 0 and must come back empty, not as an error.
    put32(item, 99);
    put32(item, 3);
    item += "abc";
    put32(item, 7);
    put32(item, 0);
    writeText("data/k.pk2", packImage({{1, item}}));
    openPackArchives();
    seekPackItem(1);
    std::vector<uint8_t> b = readPackBlock();
    EXPECT_EQ(std::string(b.begin(), b.end()), "abc");
    EXPECT_TRUE(readPackBlock().empty());
}

TEST_F(Packs, MissingItemsAndShortReadsStopWithTheirTexts) {
    std::string huge;
    put32(huge, 0);
    put32(huge, 0x7FFFFFF0); // a block length far beyond the item
    writeText("data/k.pk2", packImage({{1, "ab"}, {2, huge}, {3, "next item"}}));
    openPackArchives();
    // When neither hash is found, the message shows hash B.
    EXPECT_EQ(fatalText([] { openPackItem("gone.imb"); }),
              "missing gone.imb #" + std::to_string(packNameHashB("gone.imb")));
    // The reset leaves the packs open: the seek that follows still finds item 1.
    resetEngineCoreState();
    EXPECT_EQ(fatalText([] {
                  seekPackItem(1);
                  char buf[3];
                  readPackBytes(buf, 3); // never into the next item
              }),
              "short read");
    resetEngineCoreState();
    EXPECT_EQ(fatalText([] {
                  seekPackItem(2);
                  readPackBlock();
              }),
              "short read");
    resetEngineCoreState();
    // A lookup by bare hash has no name to report, so the message repeats the last name asked for,
    // here from the first stop in this test.
    EXPECT_EQ(fatalText([] { packItemSize(77); }), "missing gone.imb #77");
}

// The first two cases are shorter than the 4-byte count. The third claims a directory far larger
// than the file, and the fourth lacks the last byte of its item.
TEST_F(Packs, PacksThatDoNotFitTheirFileAreRefused) {
    std::string countTooBig;
    put32(countTooBig, 0x10000000);
    std::string itemPastEnd = packImage({{1, "abcd"}});
    itemPastEnd.resize(itemPastEnd.size() - 1);
    std::string offsetWraps;
    put32(offsetWraps, 1);
    put32(offsetWraps, 1);
    // Added in 32 bits, 0xFFFFFFF0 + 0x20 wraps round to 0x10, which looks small enough to fit.
    // The check must not be misled by that sum.
    put32(offsetWraps, 0xFFFFFFF0);
    put32(offsetWraps, 0x20);
    const std::string cases[] = {"", "\x01\x00", countTooBig, itemPastEnd, offsetWraps};
    for (const std::string& bytes : cases) {
        resetEngineCoreState();
        // Each case expects the same text, so a box left over from the previous one would let a
        // stop without a message pass.
        plat::resetMessageBoxes();
        writeText("data/bad.pk2", bytes);
        EXPECT_EQ(fatalText([] { openPackArchives(); }), "cannot open .\\data\\bad.pk2");
        EXPECT_EQ(openPackCount(), 0);
    }
    resetEngineCoreState();
    EXPECT_EQ(fatalText([] { openPackFile("data\\absent.pk2"); }), "cannot open data\\absent.pk2");
}

// A stand-in resource kind whose objects count their destruction.
struct FakeResource {
    uint32_t hash;
    int refreshes = 0;
};
// A global because the loader table takes plain functions, which have no other place to count. The
// fixture sets it to zero for each test.
int g_destroyed = 0;
void* constructFake(uint32_t hash) {
    return new FakeResource{hash};
}
void destroyFake(void* p) {
    ++g_destroyed;
    delete static_cast<FakeResource*>(p);
}
void refreshFake(void* p) {
    ++static_cast<FakeResource*>(p)->refreshes;
}

// Puts the counting functions in for each resource kind, so the tests see what the cache does
// without real images, palettes or fonts. The pack holds a.imb under hash A and b.imb under hash B
// to cover both lookups.
class Cache : public Packs {
  protected:
    ResourceLoader saved[kResourceKinds];
    void SetUp() override {
        Packs::SetUp();
        std::memcpy(saved, g_resourceLoaders, sizeof saved);
        for (ResourceLoader& l : g_resourceLoaders)
            l = {constructFake, destroyFake, refreshFake};
        g_destroyed = 0;
        writeText("data/k.pk2", packImage({{packNameHashA("a.imb"), "a"}, {packNameHashB("b.imb"), "b"}}));
        openPackArchives();
    }
    void TearDown() override {
        // The packs are closed while the test's own destroy function is still installed; the real
        // loaders would be handed objects of the wrong type.
        closePackArchives(); // destroys what a test left in use
        std::memcpy(g_resourceLoaders, saved, sizeof saved);
        Packs::TearDown();
    }
};

TEST_F(Cache, ReferenceCountsDestroyOnTheLastRelease) {
    ImageSet* a = loadImageSet("a.imb");
    ASSERT_NE(a, nullptr);
    // The other spelling has the same hash, so this gives the same object again and raises its
    // count to 2. Two releases are then needed to destroy it.
    EXPECT_EQ(loadImageSet("A.IMB"), a);
    EXPECT_EQ(resourceUseCount(a), 2);
    releaseResource(a);
    EXPECT_EQ(g_destroyed, 0);
    releaseResource(a);
    EXPECT_EQ(g_destroyed, 1);
    releaseResource(a); // no longer cached: nothing happens
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(Cache, KeyedOnKindAndStoredUnderTheHashThePacksHold) {
    void* img = loadImageSet("b.imb");
    // The same name under another kind is a separate cache entry with its own object. The refresh
    // below must reach only the palette.
    void* pal = loadPaletteSet("b.imb");
    EXPECT_NE(img, pal);
    EXPECT_EQ(resourceHash(img), packNameHashB("b.imb"));
    EXPECT_EQ(static_cast<FakeResource*>(img)->hash, packNameHashB("b.imb"));
    EXPECT_EQ(resourceHash(loadImageSet("a.imb")), packNameHashA("a.imb"));
    refreshCachedPalettes();
    EXPECT_EQ(static_cast<FakeResource*>(pal)->refreshes, 1);
    EXPECT_EQ(static_cast<FakeResource*>(img)->refreshes, 0);
    Font* f = loadFont(12);
    EXPECT_EQ(resourceHash(f), packNameHashB("font12.dat")); // in no pack: hash B
}

// The 101st resource exceeds the first 100 places and the capacity becomes 200. Loading the names
// again must return the same pointers, since callers keep them across the growth.
TEST_F(Cache, GrowsByHundredWithoutMovingObjects) {
    EXPECT_EQ(resourceCacheCapacity(), 100);
    std::vector<void*> objs;
    for (int i = 0; i < 101; ++i)
        objs.push_back(loadImageSet("r" + std::to_string(i)));
    EXPECT_EQ(resourceCacheCapacity(), 200);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(loadImageSet("r" + std::to_string(i)), objs[size_t(i)]);
}

TEST_F(Cache, KindWithoutLoaderGivesNothing) {
    g_resourceLoaders[kResourceFont] = {};
    EXPECT_EQ(loadFont(2), nullptr);
    releaseResource(nullptr);
}

TEST_F(Cache, CloseReportsEachResourceStillInUseThenDestroysIt) {
    startLogFile();
    void* a = loadImageSet("a.imb");
    loadImageSet("a.imb");
    // The palette is destroyed at once, as its only use ends here. The image was loaded twice and
    // released once, so closing reports it with a count of 1 and destroys it, which makes two in
    // all.
    releaseResource(loadPaletteSet("b.imb"));
    releaseResource(a);
    closePackArchives();
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(openPackCount(), 0);
    char want[256];
    // The first resource loaded into an empty cache of 100 is expected under number 99. The line
    // ends after "size:" with no value, and the field widths have to match the log exactly.
    std::snprintf(want, sizeof want,
                  "\r\nPack Item leaked  #:  99  id:%12u   type:           0  usedCount:           1  "
                  "ptr:%12llu   size:",
                  packNameHashA("a.imb"), static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a)));
    EXPECT_EQ(readFile("kdx.LOG"), std::string("------------------\r\n") + want);
}

TEST_F(Packs, EngineStartupOpensAndShutdownClosesThePacks) {
    writeText("data/k.pk2", packImage({{1, "x"}}));
    engineStartup();
    EXPECT_EQ(openPackCount(), 1);
    EXPECT_EQ(resourceCacheCapacity(), 100);
    engineShutdown();
    EXPECT_EQ(openPackCount(), 0);
    EXPECT_EQ(resourceCacheCapacity(), 0);
}

TEST_F(Packs, ColorTablesLoadOnlyWhilePalettizedAndOnlyOnChange) {
    static int hookRuns;
    hookRuns = 0;
    g_engineHooks.colorTablesChanged = [] { ++hookRuns; };
    // The palette number is part of each file name. Number 3 is complete, defaul4.pal is one byte
    // short and number 5 is absent, which gives one success and two different stops.
    writeText("data/k.pk2", packImage({{packNameHashA("defaul3.pal"), std::string(768, '\x11')},
                                       {packNameHashA("rgbto83.dat"), std::string(32768, '\x22')},
                                       {packNameHashA("defaul4.pal"), std::string(767, '\x33')}}));
    openPackArchives();
    setPaletteNumber(3); // 16-bit: only recorded
    EXPECT_EQ(g_requestedPaletteNumber, 3);
    EXPECT_EQ(g_loadedColorTables, -1);
    g_isPalettized = true;
    // The number is the one recorded before, but no tables were loaded then, so this call loads
    // them. The repeat changes nothing, and the hook has run once.
    setPaletteNumber(3);
    setPaletteNumber(3);
    EXPECT_EQ(g_loadedColorTables, 3);
    EXPECT_EQ(hookRuns, 1);
    // The last byte of each table is checked, so a read that ended early would show.
    EXPECT_EQ(g_gamePalette[767], 0x11);
    EXPECT_EQ(g_rgbto8[32767], 0x22);
    EXPECT_EQ(fatalText([] { setPaletteNumber(4); }), "short read");
    resetEngineCoreState();
    EXPECT_EQ(fatalText([] { setPaletteNumber(5); }),
              "missing defaul5.pal #" + std::to_string(packNameHashB("defaul5.pal")));
    // These globals would otherwise carry the palettized state into later tests.
    resetColorTables();
    resetPaletteNumberState();
    g_isPalettized = false;
}

} // namespace
