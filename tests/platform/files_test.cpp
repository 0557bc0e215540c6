/*
 * Checks the file layer's path lookup, wildcards, listing, atomic writes, appends and limited
 * reads. Every test but the wildcard one first makes a TempRoot, prepares files through its host
 * paths and then calls plat with relative names, which resolve inside that root. The atomic write
 * tests also count the root's entries or read a second file, to catch side effects beside the
 * target.
 */
#include "platform/files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Does not create folders: the parent must exist, or the stream fails silently and no file
// appears.
void touch(const std::string& p, const std::string& content = "x") {
    std::ofstream(p) << content;
}

TEST(Files, ResolvesBackslashesAndCaseAgainstRealFolders) {
    TempRoot root;
    std::filesystem::create_directories(root.host("data/Sub"));
    touch(root.host("data/Sub/kdx.pk2"));
    EXPECT_EQ(plat::resolvePath(".\\DATA\\sub\\KDX.PK2"), root.path + "/data/Sub/kdx.pk2");
    EXPECT_TRUE(plat::fileExists("Data/SUB/Kdx.Pk2"));
    // A missing tail keeps its spelling so it can be created.
    EXPECT_EQ(plat::resolvePath("DATA\\New\\file.txt"), root.path + "/data/New/file.txt");
}

TEST(Files, WildcardsMatchLikeDos) {
    // The pattern must cover the whole name, so "kdx.pk2x" fails "*.pk2". A star may stand for
    // nothing, and "aXbY" fails because no c follows the b.
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.pk2", "KDX.PK2", true}, {"*.pk2", "kdx.pk2x", false}, {"?dx.*", "kdx.pak", true}, {"*", "", true},
        {"a*b*c", "aXbYc", true},   {"a*b*c", "aXbY", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(plat::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Files, ListsMatchingFilesInOneCaseInsensitiveOrder) {
    TempRoot root;
    // A folder whose name fits the pattern, which the listing must leave out.
    std::filesystem::create_directories(root.host("data/dir.pk2"));
    touch(root.host("data/b.PK2"));
    touch(root.host("data/A.pk2"));
    touch(root.host("data/c.txt"));
    EXPECT_EQ(plat::listFiles(".\\Data\\", "*.pk2"), (std::vector<std::string>{"A.pk2", "b.PK2"}));
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    TempRoot root;
    touch(root.host("opts.cfg"), "old contents");
    ASSERT_TRUE(plat::writeFileAtomic("OPTS.CFG", "new", 3));
    auto data = plat::readWholeFile("opts.cfg");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "new");
    // One entry proves two things: no temporary remains, and OPTS.CFG replaced opts.cfg instead of
    // being created next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path), {}), 1);
}

// A link planted where a shared folder's temporary file would go is passed over, not written through:
// the file it points at keeps its bytes and the save still lands.
TEST(Files, AtomicWriteFollowsNoLinkPlantedAtATemporaryName) {
    TempRoot root;
    touch(root.host("victim"), "precious");
    // Covers a fixed temporary name and one built from this process's id and a count of 0.
    for (const std::string& planted :
         {std::string("opts.cfg.tmp~"), "opts.cfg." + std::to_string(::getpid()) + "-0.tmp~"})
        std::filesystem::create_symlink(root.host("victim"), root.host(planted));
    ASSERT_TRUE(plat::writeFileAtomic("opts.cfg", "new", 3));
    std::ifstream victim(root.host("victim"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    auto data = plat::readWholeFile("opts.cfg");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "new");
}

// A failed save says why, not only which file.
TEST(Files, AtomicWriteErrorNamesTheReason) {
    TempRoot root;
    std::filesystem::create_directories(root.host("taken/inside"));
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {{"missing\\opts.cfg", "No such file or directory"}, {"taken", "Is a directory"}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(plat::writeFileAtomic(c.name, "x", 1, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // Nothing is left behind by the failed writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path), {}), 1);
}

TEST(Files, AppendNeverCreatesAndReadRespectsLimit) {
    TempRoot root;
    EXPECT_FALSE(plat::appendExistingFile("log.txt", "a", 1));
    EXPECT_FALSE(plat::fileExists("log.txt"));
    touch(root.host("big.bin"), std::string(100, 'z'));
    // The limit is inclusive: 100 bytes pass at 100, and at 99 the read gives nothing, not the
    // first 99 bytes.
    EXPECT_FALSE(plat::readWholeFile("big.bin", 99));
    EXPECT_TRUE(plat::readWholeFile("big.bin", 100));
}

} // namespace
