// The launcher whole, from its start, on fake services over small real folders: a row per path.
#include "launcher/launcher.h"
#include "launcher/platform_services.h"
#include "platform/launcher_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

namespace fs = std::filesystem;
using launcher::Answer;
using launcher::Buttons;

namespace {

// Full registry paths, matched character for character as keys of FakeServices::registry: a path
// the launcher spells otherwise reads as a value that is not set.
const std::string kClassKey = "HKEY_LOCAL_MACHINE\\Software\\Classes\\.spi\\@";
const std::string kCommandKey = "HKEY_LOCAL_MACHINE\\Software\\Classes\\NovuClient\\Shell\\Open\\command\\@";
const std::string kRootKey = "HKEY_LOCAL_MACHINE\\Software\\Tarrow\\Novu\\Main\\Root Directory";
// The login address on the default host, up to the id; it holds only while the registry has no Web
// Host value, which the fixture leaves out.
const std::string kUrlStart = "http://novu.example.net/pub/cgi-bin/login/login.cgi?game_id=";

// The machine's folders, walk and shortcut files stay real; the window, registry, drives, the
// installer's run, the browser and the boxes are the test's.
struct FakeServices : launcher::PlatformServices {
    // Makes createWindow report failure, which ends the run with code 5.
    bool windowFails = false;
    std::map<std::string, std::string> registry;
    std::vector<std::string> drives;
    // Used front first, one for each box that is more than an Ok notice. With none left the answer
    // is Cancel, so a test that queues nothing gives up at the prompt.
    std::deque<Answer> answers;
    std::function<void()> onPrompt;                    // what the user does before answering the prompt
    std::function<void(const std::string&)> installer; // what running a found installer does

    std::vector<std::string> boxes; // "caption: text"
    std::vector<std::string> ran;
    std::vector<std::string> opened; // the URL handed to the browser
    std::vector<std::string> shortcutTexts;
    int searchShown = 0, searchHidden = 0;

    // lock guards queue alone, and ready wakes a getMessage that found it empty; the recording
    // fields above are used without it.
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<uint32_t, int32_t>> queue;

    bool createWindow() override { return !windowFails; }
    void destroyWindow() override {}
    void postMessage(uint32_t message, int32_t code) override {
        std::lock_guard<std::mutex> g(lock);
        queue.emplace_back(message, code);
        ready.notify_one();
    }
    // Blocks until a message is posted and never reports an end, so the launcher has to leave its
    // message loop by itself; a run that posts nothing would hang here.
    bool getMessage(uint32_t& message, int32_t& code) override {
        std::unique_lock<std::mutex> g(lock);
        // The condition is tested before sleeping and after each wake, so a message posted before
        // the wait is not missed.
        ready.wait(g, [&] { return !queue.empty(); });
        std::tie(message, code) = queue.front();
        queue.pop_front();
        return true;
    }
    // A missing path gives nullopt, which stays distinct from a value that is present but empty.
    std::optional<std::string> readRegistry(const std::string& path) override {
        auto it = registry.find(path);
        return it == registry.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::vector<std::string> cdromRoots() override { return drives; }
    // Success here means only that the program ran. Whether it installed anything depends on the
    // installer hook, so with no hook set the launcher sees a good run and still no client.
    bool runAndWait(const std::string& program) override {
        ran.push_back(program);
        if (installer) installer(program);
        return true;
    }
    // Reads the shortcut during the call, because the launcher deletes it afterwards. Text without
    // a URL is recorded as "?", so opened still gains its entry and a comparison shows the
    // mismatch.
    void openShortcut(const std::string& path) override {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        shortcutTexts.push_back(text);
        opened.push_back(plat::shortcutUrl(text).value_or("?"));
    }
    // Shares opened with openShortcut; an empty shortcutTexts is what tells that the address went
    // to the browser directly.
    void openUrl(const std::string& url) override { opened.push_back(url); }
    // Every box is recorded first. An Ok notice then returns at once, leaving onPrompt and the
    // queued answers for the real prompt.
    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons) override {
        boxes.push_back(caption + ": " + text);
        if (buttons == Buttons::Ok) return Answer::Ok;
        // Runs before the answer is handed back, so a disc "put in" here is already there when the
        // launcher searches again.
        if (onPrompt) onPrompt();
        if (answers.empty()) return Answer::Cancel;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void showSearchDialog(const std::string& text) override {
        EXPECT_EQ(text, "Looking for NOVU installer...");
        ++searchShown;
    }
    void hideSearchDialog() override { ++searchHidden; }
};

// Makes a one-byte file and its missing parent folders. The content does not matter, since the
// fake services only record an installer's path and never execute it.
void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

struct LauncherFixture : ::testing::Test {
    // Has to stay the first member: the paths below are initialised in declaration order and call
    // tmp.host.
    TempRoot tmp;
    FakeServices services;
    std::string client = tmp.host("novu/client/novu");
    std::string programs = tmp.host("novu/programs");
    std::string cd = tmp.host("cd");

    void SetUp() override {
        fs::create_directories(programs);
        fs::create_directories(cd);
        // The registry names a client from the start, but its file is missing until install()
        // makes it. Tests that skip install() therefore begin with a registered client that is not
        // on disk.
        services.registry[kClassKey] = "NovuClient";
        services.registry[kCommandKey] = client;
        services.registry[kRootKey] = tmp.host("novu");
        services.drives = {cd};
    }
    // Serves both as a test's starting state and as the effect of a successful installer run.
    void install() { touch(client); }
    int run(std::vector<std::string> args) { return launcher::runLauncher(args, services); }
    bool programsEmpty() { return fs::is_empty(programs); }
};

// The client is installed, so only the argument check can stop these runs: code 2 for a wrong
// count, 3 for text that is no number. A leading blank is enough to refuse " 0", while "0" passes
// in the next test.
TEST_F(LauncherFixture, ArgumentCountAndNumberChecks) {
    install();
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string box;
    };
    const Row rows[] = {
        {{}, 2, "INVALID ARGUMENT COUNT: Format is: Ostrivel.exe <game_class_id>"},
        {{"1", "2"}, 2, "INVALID ARGUMENT COUNT: Format is: Ostrivel.exe <game_class_id>"},
        {{"abc"}, 3, "NON NUMERIC ARGUMENT: First argument must be a number (the game class id)"},
        {{" 0"}, 3, "NON NUMERIC ARGUMENT: First argument must be a number (the game class id)"},
        {{""}, 3, "NON NUMERIC ARGUMENT: First argument must be a number (the game class id)"},
    };
    for (const Row& row : rows) {
        // The same services object lives through all rows, so without this the second row would
        // also see the first row's box.
        services.boxes.clear();
        EXPECT_EQ(run(row.args), row.code) << testing::PrintToString(row.args);
        EXPECT_EQ(services.boxes, std::vector<std::string>{row.box});
        EXPECT_EQ(launcher::g_exitCode, row.code);
    }
    EXPECT_TRUE(services.opened.empty());
}

// The id reaches the URL as typed, without a round trip through an integer: "12x" keeps its x and
// long digit strings keep every digit. Only the line breaks change, \n to %0A and \r to %0D.
TEST_F(LauncherFixture, InstalledClientOpensTheLoginPageThroughAShortcutThenDeletesIt) {
    install();
    struct Row {
        std::string arg, urlEnd;
    };
    const Row rows[] = {
        {"0", "0"},
        {"12x", "12x"},
        {"42", "42"},
        // atoi would overflow to 0 here and call the number no number.
        {"4294967296", "4294967296"},
        {"99999999999999999999999", "99999999999999999999999"},
        // A line break cannot add a line to the shortcut.
        {"7\n[x]\rURL=evil", "7%0A[x]%0DURL=evil"},
    };
    for (const Row& row : rows) {
        services.opened.clear();
        services.shortcutTexts.clear();
        services.boxes.clear();
        ASSERT_EQ(run({row.arg}), 0) << row.arg;
        EXPECT_TRUE(services.boxes.empty());
        ASSERT_EQ(services.opened, std::vector<std::string>{kUrlStart + row.urlEnd});
        ASSERT_EQ(services.shortcutTexts.size(), 1u);
        // The whole text is compared, so an extra line or a trailing newline would fail too.
        EXPECT_EQ(services.shortcutTexts[0], "[InternetShortcut]\nURL=" + kUrlStart + row.urlEnd);
        EXPECT_TRUE(programsEmpty()) << "the shortcut is deleted after use";
    }
    // With the client on disk the installer search is never entered, in any row.
    EXPECT_TRUE(services.ran.empty());
    EXPECT_EQ(services.searchShown, 0);
}

// The open command holds a quoted path followed by "%1"; the launcher has to take the quoted part
// alone before it checks that the file exists.
TEST_F(LauncherFixture, QuotedOpenCommandWithArgumentCountsAsItsProgram) {
    install();
    services.registry[kCommandKey] = "\"" + client + "\" \"%1\"";
    EXPECT_EQ(run({"5"}), 0);
    EXPECT_EQ(services.opened.size(), 1u);
    // The same command naming a program that is not there.
    services.registry[kCommandKey] = "\"" + client + "x\" \"%1\"";
    // The path now ends in "novux", which does not exist, so the run falls to the installer
    // search; the CD is empty and the prompt is cancelled, giving 1.
    EXPECT_EQ(run({"5"}), 1);
}

// The setting replaces the host and leaves the path and query as they were. With no root folder
// there is no place for a shortcut, so the URL is opened directly.
TEST_F(LauncherFixture, WebHostSettingAndMissingRootFolder) {
    install();
    services.registry["Quendal\\Web Host"] = "novu.test";
    services.registry.erase(kRootKey); // the shortcut would go to "/programs"
    EXPECT_EQ(run({"3"}), 0);
    EXPECT_EQ(services.opened,
              std::vector<std::string>{"http://novu.test/pub/cgi-bin/login/login.cgi?game_id=3"});
    EXPECT_TRUE(services.shortcutTexts.empty());
}

// The first box is the prompt, cancelled because no answer is queued; the second is the closing
// notice. The search dialog is shown once and hidden once.
TEST_F(LauncherFixture, NoClientNoCdAndCancelGivesUp) {
    EXPECT_EQ(run({"3"}), 1);
    EXPECT_EQ(services.boxes, (std::vector<std::string>{
                                  "INSTALLER NOT FOUND: Please put CD with NOVU installer in CD drive",
                                  "INSTALLER NOT FOUND: Look for installer at http://novu.example.net",
                              }));
    EXPECT_EQ(services.searchShown, 1);
    EXPECT_EQ(services.searchHidden, 1);
    EXPECT_TRUE(services.opened.empty());
}

// Case does not count in the name: "novutest.EXE" is novu, the four characters "test" and .exe.
// The file under the dot folder has a fitting name too, yet ran must hold the one path from
// disk1/setup.
TEST_F(LauncherFixture, InstallerTwoFoldersDeepInstallsTheClient) {
    touch(cd + "/.hidden/NovuAAAA.exe");
    touch(cd + "/disk1/setup/novutest.EXE");
    touch(cd + "/disk1/Novu1.exe"); // three characters where four are asked
    services.installer = [&](const std::string&) { install(); };
    EXPECT_EQ(run({"8"}), 0);
    EXPECT_EQ(services.ran, std::vector<std::string>{cd + "/disk1/setup/novutest.EXE"});
    EXPECT_EQ(services.opened, std::vector<std::string>{kUrlStart + "8"});
    EXPECT_TRUE(services.boxes.empty());
}

// The first search finds an empty CD, the prompt's hook adds the installer and Ok starts a second
// search: two showings of the dialog, one box.
TEST_F(LauncherFixture, CdPutInAfterThePrompt) {
    services.answers = {Answer::Ok};
    services.onPrompt = [&] { touch(cd + "/NovuTest.exe"); };
    services.installer = [&](const std::string&) { install(); };
    EXPECT_EQ(run({"8"}), 0);
    EXPECT_EQ(services.searchShown, 2);
    EXPECT_EQ(services.boxes.size(), 1u);
}

// No installer hook is set, so the run succeeds but the client is still missing afterwards; that
// check gives code 4.
TEST_F(LauncherFixture, InstallerThatLeavesNoClientIsAFailure) {
    touch(cd + "/a/b/NovuTest.exe");
    EXPECT_EQ(run({"8"}), 4);
    EXPECT_EQ(services.ran.size(), 1u);
    EXPECT_EQ(services.boxes,
              std::vector<std::string>{"INSTALL FAILURE: Installation failed or was cancelled"});
}

// Each place holds or leads to a fitting name: folders beginning with Recycled, a link back to the
// CD itself, a link to an outside folder and a link to a file. None may be run, and the search
// must still end.
TEST_F(LauncherFixture, RecycledFoldersAndLinkLoopsAreNotSearched) {
    touch(cd + "/Recycled/NovuTest.exe");
    touch(cd + "/RecycledBin/x/NovuTest.exe");
    fs::create_directory_symlink(cd, cd + "/loop");
    fs::create_directories(tmp.host("elsewhere"));
    touch(tmp.host("elsewhere/NovuTest.exe"));
    fs::create_directory_symlink(tmp.host("elsewhere"), cd + "/linked");
    fs::create_symlink(tmp.host("elsewhere/NovuTest.exe"), cd + "/NovuLink.exe");
    EXPECT_EQ(run({"8"}), 1);
    EXPECT_TRUE(services.ran.empty());
}

TEST_F(LauncherFixture, DeepFolderTreesEndTheSearch) {
    std::string deep = cd;
    // Forty nested folders put the installer below the depth the search goes to, so the run ends
    // as if the CD were empty; two folders down is still found.
    for (int i = 0; i < 40; ++i)
        deep += "/d";
    touch(deep + "/NovuTest.exe");
    EXPECT_EQ(run({"8"}), 1);
    EXPECT_TRUE(services.ran.empty());
}

// The argument is valid and the client installed, so the window alone decides the result, and no
// page is opened.
TEST_F(LauncherFixture, WindowThatCannotBeMadeEndsWithFive) {
    install();
    services.windowFails = true;
    EXPECT_EQ(run({"1"}), 5);
    EXPECT_EQ(services.boxes, std::vector<std::string>{"MY ERROR BOX: error creating my main window"});
    EXPECT_TRUE(services.opened.empty());
}

// The platform halves under the services above.
TEST(LauncherSystem, ExistenceIgnoresTrailingBlanksAndDotsOfTheLastName) {
    TempRoot tmp;
    touch(tmp.host("prog"));
    EXPECT_TRUE(plat::existsIgnoringTrailingBlanks(tmp.host("prog")));
    EXPECT_TRUE(plat::existsIgnoringTrailingBlanks(tmp.host("prog ")));
    // Blanks and dots are dropped from the end in any mixture: "prog. ." becomes "prog".
    EXPECT_TRUE(plat::existsIgnoringTrailingBlanks(tmp.host("prog. .")));
    EXPECT_TRUE(plat::existsIgnoringTrailingBlanks(tmp.host(".")));
    EXPECT_FALSE(plat::existsIgnoringTrailingBlanks(tmp.host("pro")));
    // A last name that is only a blank does not shrink to the folder before it, although that
    // folder exists.
    EXPECT_FALSE(plat::existsIgnoringTrailingBlanks(tmp.path + "/ "));
    EXPECT_FALSE(plat::existsIgnoringTrailingBlanks(""));
}

// The third field, the file system type, picks the discs: iso9660 and udf stay, sysfs and ext4 go.
// The result keeps the table's order, sr1 before sr0, and the octal escape \040 becomes a blank.
TEST(LauncherSystem, CdromMountsInMountOrder) {
    const std::string table = "sysfs /sys sysfs rw 0 0\n"
                              "/dev/sr1 /media/disc\\040two iso9660 ro 0 0\n"
                              "/dev/sda1 / ext4 rw 0 0\n"
                              "/dev/sr0 /media/dvd udf ro 0 0\n";
    EXPECT_EQ(plat::cdromMountPoints(table), (std::vector<std::string>{"/media/disc two", "/media/dvd"}));
}

TEST(LauncherSystem, ProgramsRunWithOneBlankArgumentAndFilesThatCannotRunFail) {
    TempRoot tmp;
    std::string script = tmp.host("NovuTest.exe"), out = tmp.host("args");
    // The temporary stream closes at the end of this statement; a script still open for writing
    // could not be executed. printf repeats its format for each argument, which gives one bracket
    // pair for $0 and one for $#.
    std::ofstream(script) << "#!/bin/sh\nprintf '[%s]' \"$0\" \"$#\" > '" << out << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    EXPECT_TRUE(plat::runProgramAndWait(script));
    // Reading at once relies on runProgramAndWait returning only after the script has finished
    // writing.
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "[" + script + "][0]"); // the blank is argv[0]; the shell names the script
    std::string plain = tmp.host("Novu0000.exe");
    std::ofstream(plain) << "not a program";
    EXPECT_FALSE(plat::runProgramAndWait(plain));
    EXPECT_FALSE(plat::runProgramAndWait(tmp.host("missing.exe")));
}

// Folder and suffix are the same for both files, so the names must differ by what the function
// adds itself. A folder that is missing gives an empty result.
TEST(LauncherSystem, ShortcutFilesHaveUniqueNamesAndMissingFoldersGiveNone) {
    TempRoot tmp;
    auto a = plat::writeUniqueFile(tmp.path, ".url", "one"),
         b = plat::writeUniqueFile(tmp.path, ".url", "two");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(fs::path(*a).extension(), ".url");
    EXPECT_FALSE(plat::writeUniqueFile(tmp.host("none"), ".url", "x"));
    // The value runs from the first "=" to the end, so the one in "a=1" stays part of it, and the
    // \r\n line end before it does no harm.
    EXPECT_EQ(plat::shortcutUrl("[InternetShortcut]\r\nURL=http://h/p?a=1"), "http://h/p?a=1");
    EXPECT_FALSE(plat::shortcutUrl("[InternetShortcut]\n"));
}

} // namespace
