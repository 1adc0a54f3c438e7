/*
 * Exercises a store of integer values kept in a JSON file that is rewritten on each change. Each
 * file test gets a fresh temporary folder, drives one or more stores on a path in it, and then
 * looks at three things: the values returned, the names and bytes left on disk, and the warnings
 * in the log. Several stores on one path stand in for several running copies of the program, which
 * must merge their changes and take turns through a lock on the folder. Failed reads and writes
 * have to leave values usable in memory and existing data intact.
 */
#include "platform/store/key_value_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"

namespace rv {
namespace {
namespace fs = std::filesystem;

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on hand for a store opened next.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const LogLine& line : Log::lines())
        if (line.level == LogLevel::Warning) out.push_back(line.text);
    return out;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "rv-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "store.json";
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // The echo setting is shared by the whole process, so it is switched back on for whatever
        // runs next.
        Log::setEcho(true);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningTheFile) {
    {
        KeyValueStore store(file_);
        store.setInt("LevelCount", 3);
        // The two ends of the int range must pass through JSON unchanged, the same limits beyond
        // which the corrupt file test expects a file to be rejected.
        store.setInt("Lowest", std::numeric_limits<int>::min());
        store.setInt("Highest", std::numeric_limits<int>::max());
        store.setInt("Gone", 9);
        store.setInt("LevelCount", 4);  // an overwrite must replace, not add
        store.deleteKey("Gone");
    }
    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.file(), file_);
    EXPECT_EQ(reopened.getInt("LevelCount"), 4);
    EXPECT_EQ(reopened.getInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.getInt("Highest"), std::numeric_limits<int>::max());
    EXPECT_FALSE(reopened.hasKey("Gone"));
    EXPECT_EQ(reopened.getInt("Gone", -1), -1);

    // The file is a plain JSON object of integers, and the temporary file is gone.
    nlohmann::json written = nlohmann::json::parse(readBytes(file_));
    EXPECT_EQ(written, nlohmann::json::parse(
                           R"({"LevelCount": 4, "Lowest": -2147483648, "Highest": 2147483647})"));
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"store.json"});
    EXPECT_TRUE(warnings().empty());
}

TEST_F(KeyValueStoreTest, AbsentFileGivesDefaultsAndIsOnlyCreatedByAWrite) {
    KeyValueStore store(file_);
    EXPECT_FALSE(store.hasKey("LevelCount"));
    EXPECT_EQ(store.getInt("LevelCount"), 0);
    EXPECT_EQ(store.getInt("LevelCount", 7), 7);
    // Deleting a key that does not exist changes nothing, so it must not bring the file into being
    // either.
    store.deleteKey("LevelCount");
    EXPECT_FALSE(fs::exists(file_));

    store.setInt("LevelCount", 1);
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(KeyValueStoreTest, MemoryOnlyStoreKeepsValuesAndWritesNothing) {
    // A store built without a path has no file to load or save, and its values last as long as the
    // object.
    KeyValueStore store;
    store.setInt("LevelCount", 2);
    EXPECT_TRUE(store.hasKey("LevelCount"));
    EXPECT_EQ(store.getInt("LevelCount"), 2);
    store.deleteKey("LevelCount");
    EXPECT_FALSE(store.hasKey("LevelCount"));
    EXPECT_TRUE(store.file().empty());
    EXPECT_TRUE(namesIn(dir_).empty());
}

TEST_F(KeyValueStoreTest, WriteCreatesMissingFolders) {
    fs::path nested = dir_ / "a" / "b" / "store.json";
    // Each of the two stores is a temporary, so the value read on the next line can only have come
    // from disk.
    KeyValueStore(nested).setInt("LevelCount", 5);
    EXPECT_EQ(KeyValueStore(nested).getInt("LevelCount"), 5);
}

TEST_F(KeyValueStoreTest, CorruptFileIsSetAsideWholeWithOneWarning) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the warning that says what is wrong
    };
    // The whole file is refused if one entry is not an integer that fits in 32 bits. The range
    // cases sit one step outside: 2147483648 is the maximum plus one and -2147483649 the minimum
    // minus one.
    const std::vector<Case> cases = {
        {"empty file", "", "not valid JSON"},
        {"truncated object", R"({"LevelCount": 3)", "not valid JSON"},
        {"array", "[1, 2]", "array"},
        {"bare number", "3", "number"},
        {"fraction", R"({"LevelCount": 3, "Speed": 1.5})", "\"Speed\""},
        {"string", R"({"LevelCount": "3"})", "\"LevelCount\""},
        {"nested object", R"({"LevelCount": {"a": 1}})", "\"LevelCount\""},
        {"above int32", R"({"LevelCount": 2147483648})", "\"LevelCount\""},
        {"below int32", R"({"LevelCount": -2147483649})", "\"LevelCount\""},
        {"null", R"({"LevelCount": null})", "\"LevelCount\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Empties the folder between cases, so that the file set aside gets the number 1 each
        // time.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeBytes(file_, c.bytes);

        KeyValueStore store(file_);

        const std::vector<std::string> said = warnings();
        // Stops the test if the count is off, because the lines below index the first warning.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(file_.string()), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(c.reason), std::string::npos) << said[0];

        fs::path aside = dir_ / "store.json.corrupt-1";
        EXPECT_EQ(readBytes(aside), c.bytes);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_FALSE(store.hasKey("LevelCount"));  // valid entries are not salvaged
        EXPECT_EQ(store.getInt("LevelCount", -1), -1);

        // The next write starts a fresh file and leaves the aside copy alone.
        store.setInt("LevelCount", 1);
        EXPECT_EQ(KeyValueStore(file_).getInt("LevelCount"), 1);
        EXPECT_EQ(readBytes(aside), c.bytes);
        // Still the one warning from loading: neither the new write nor reopening the fresh file
        // adds another.
        EXPECT_EQ(warnings().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, SettingAsideNeverClobbersAnEarlierAsideFile) {
    writeBytes(dir_ / "store.json.corrupt-1", "first");
    writeBytes(dir_ / "store.json.corrupt-2", "second");
    writeBytes(file_, "third");

    // Loading moves the bad file to the first free number. 1 and 2 are taken, so it becomes 3, and
    // the warning has to name that file so the player can find it.
    KeyValueStore store(file_);

    EXPECT_EQ(readBytes(dir_ / "store.json.corrupt-1"), "first");
    EXPECT_EQ(readBytes(dir_ / "store.json.corrupt-2"), "second");
    EXPECT_EQ(readBytes(dir_ / "store.json.corrupt-3"), "third");
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("store.json.corrupt-3"), std::string::npos) << warnings()[0];
}

TEST_F(KeyValueStoreTest, FailedWriteWarnsAndKeepsTheValueInMemory) {
    struct Case {
        const char* name;
        fs::path file;
        void (*prepare)(const fs::path& file);
    };
    // Both obstacles hold whatever the user's rights: a file cannot take the place of a folder,
    // and no folder can be created below a regular file.
    const std::vector<Case> cases = {
        // Tests run as root, so a read-only folder would not stop the write; these do.
        {"target is a folder", dir_ / "folder.json",
         [](const fs::path& file) { fs::create_directories(file); }},
        {"parent is a regular file", dir_ / "plain" / "store.json",
         [](const fs::path& file) { writeBytes(file.parent_path(), "not a folder"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.file);
        KeyValueStore store(c.file);
        // Cleared after the store is built, because loading from such a path can warn too and the
        // count below is meant for the writes.
        Log::clear();

        store.setInt("LevelCount", 8);
        store.deleteKey("LevelCount");
        store.setInt("LevelCount", 9);

        EXPECT_EQ(store.getInt("LevelCount"), 9);
        const std::vector<std::string> said = warnings();
        // The deletion counts as a write of its own, so set, delete and set make three. Earlier
        // failures do not stop the store from trying again.
        ASSERT_EQ(said.size(), 3u);  // one per failed write
        for (const std::string& text : said)
            EXPECT_NE(text.find(c.file.string()), std::string::npos) << text;
    }
    // No temporary file is left behind by any failed attempt.
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"folder.json", "plain"}));
    EXPECT_TRUE(namesIn(dir_ / "folder.json").empty());
}

TEST(KeyValueStoreMerge, TakesTheLargerValueOfWhatAnotherCopyChanged) {
    using V = KeyValueStore::Values;
    struct Case {
        const char* name;
        // The three inputs are this copy's values, what it last saw in the file, and what the file
        // holds now. If the file still matches what was seen, this copy's value or removal stands,
        // even when it is lower. If the file has changed, the larger value wins: with mine 11,
        // seen 10 and stored 15 the result is 15. A key removed here but changed there is kept.
        V mine, seen, stored, expected;
    };
    const Case cases[] = {
        {"nobody else wrote",
         {{"LevelCount", 3}},
         {{"LevelCount", 5}},
         {{"LevelCount", 5}},
         {{"LevelCount", 3}}},
        {"the other copy went further",
         {{"LevelCount", 11}},
         {{"LevelCount", 10}},
         {{"LevelCount", 15}},
         {{"LevelCount", 15}}},
        {"this copy went further",
         {{"LevelCount", 15}},
         {{"LevelCount", 10}},
         {{"LevelCount", 11}},
         {{"LevelCount", 15}}},
        {"a key only the other copy has", {{"A", 1}}, {}, {{"B", 2}}, {{"A", 1}, {"B", 2}}},
        {"removed here, untouched there", {}, {{"A", 4}}, {{"A", 4}}, {}},
        {"removed here, changed there", {}, {{"A", 4}}, {{"A", 6}}, {{"A", 6}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyValueStore::merge(c.mine, c.seen, c.stored), c.expected) << c.name;
}

TEST_F(KeyValueStoreTest, TwoCopiesSavingOneFileNeverLoseTheOthersProgress) {
    KeyValueStore first(file_);
    KeyValueStore second(file_);
    // The second store was opened before this write, so it has not seen the 10 when it saves its
    // own value. Both are equal, and the merge gives 10.
    first.setInt("LevelCount", 10);
    second.setInt("LevelCount", 10);
    first.setInt("LevelCount", 15);
    second.setInt("LevelCount", 11);  // this copy had not seen the 15
    EXPECT_EQ(KeyValueStore(file_).getInt("LevelCount"), 15);
    // The merged result also replaces the value in memory, so the copy that fell behind carries on
    // from 15 and not from its own 11.
    EXPECT_EQ(second.getInt("LevelCount"), 15);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(KeyValueStoreTest, AWriteWaitsWhileAnotherCopyHoldsTheFolder) {
    KeyValueStore store(file_);
    const int held = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file description, so the store's own opening of the folder
    // is shut out even though it happens in the same process. That lets a thread play the part of
    // another running copy.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        store.setInt("LevelCount", 4);
        done = true;
    });
    // Gives the writer ample time to finish if it did not wait. A slow machine can make this check
    // less telling but cannot make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done.load());
    EXPECT_FALSE(fs::exists(file_));
    ::close(held);  // releases the lock
    // With the lock released the blocked write goes ahead, and joining first makes sure it has
    // finished before the results are read.
    writer.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(KeyValueStore(file_).getInt("LevelCount"), 4);
}

TEST_F(KeyValueStoreTest, ASaveThatIsALinkKeepsUpdatingItsTarget) {
    fs::create_directories(dir_ / "real");
    const fs::path target = dir_ / "real" / "progress.json";
    writeBytes(target, R"({"LevelCount": 2})");
    // A relative link target is resolved from the folder that holds the link, so this points at
    // the file under dir_.
    fs::create_symlink("real/progress.json", file_);
    KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("LevelCount"), 2);
    store.setInt("LevelCount", 3);
    // Renaming a temporary file onto the link itself would have replaced the link with a regular
    // file and left the target at its old value of 2.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
    EXPECT_EQ(KeyValueStore(target).getInt("LevelCount"), 3);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(KeyValueStoreTest, TemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
    writeBytes(file_, R"({"LevelCount": 2})");
    // The first two names match the store's own temporary pattern, its file name with .tmp- and
    // six characters. The others must survive: one has a suffix that is too short, one belongs to
    // another file, and one is a copy that was set aside.
    for (const char* name : {"store.json.tmp-a1B2c3", "store.json.tmp-ZZZZZZ", "store.json.tmp-1",
                             "other.json.tmp-abcdef", "store.json.corrupt-1"})
        writeBytes(dir_ / name, "{");
    KeyValueStore store(file_);
    EXPECT_EQ(store.getInt("LevelCount"), 2);
    EXPECT_EQ(namesIn(dir_),
              (std::vector<std::string>{"other.json.tmp-abcdef", "store.json",
                                        "store.json.corrupt-1", "store.json.tmp-1"}));
}

TEST_F(KeyValueStoreTest, ASaveThatCannotBeReadIsLeftUntouched) {
    // Tests run as root, who reads anything: a child process gives up root to meet the file as
    // a player whose save has the wrong owner would.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    const std::string bytes = R"({"LevelCount": 5})";
    writeBytes(file_, bytes);
    fs::permissions(file_, fs::perms::none);
    // The folder is opened to everyone, so the child could rename or replace the save there. The
    // file stays as it was only if the store itself declines to touch what it could not read.
    fs::permissions(dir_, fs::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because once the user id has been given up the process may
        // no longer change its group. The exit codes 10 and 11 tell a failed switch from a failed
        // check.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        Log::setEcho(false);
        KeyValueStore store(file_);
        store.setInt("LevelCount", 1);
        // The notice is handed out once: the first call returns the text and the second returns
        // nothing. Leaving through _exit then keeps the child from running the fixture's TearDown,
        // which would delete the folder the parent still checks.
        const bool noticed = !store.takeNotice().empty() && store.takeNotice().empty();
        ::_exit(noticed && store.getInt("LevelCount") == 1 ? 0 : 11);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file_), bytes);
    // The file was neither set aside nor accompanied by a temporary file, so an unreadable save is
    // treated differently from a corrupt one.
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"store.json"}));
}

TEST_F(KeyValueStoreTest, AFailedWriteGivesThePlayerOneNotice) {
    const fs::path folder = dir_ / "folder.json";
    fs::create_directories(folder);
    KeyValueStore store(folder);
    // Loading from a folder is logged as a warning but is not yet worth a notice, since no
    // progress has been lost.
    EXPECT_TRUE(store.takeNotice().empty());
    store.setInt("LevelCount", 1);
    EXPECT_NE(store.takeNotice().find("Progress cannot be saved"), std::string::npos);
    // This write fails as well and is logged, but the player has already been told, so no second
    // notice is raised.
    store.setInt("LevelCount", 2);
    EXPECT_TRUE(store.takeNotice().empty());
    EXPECT_EQ(warnings().size(), 3u);  // the folder at load, then each write
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    // The name is kept as a pointer, so it must outlive this object, as a string literal does. The
    // old value is copied because setenv may invalidate what getenv returned. A null value unsets
    // the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty optional means the variable was unset before, which is restored as unset and not as
    // an empty value.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after other code had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KeyValueStoreDataDirectory, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/rivulet"},
        {nullptr, "/home/player/.local/share/rivulet"},
        {"", "/home/player/.local/share/rivulet"},
        {"relative/dir", "/home/player/.local/share/rivulet"},  // relative values are ignored
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Lives for one round of the loop, so each case starts from the outer environment, while
        // HOME stays fixed for all of them.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(KeyValueStore::defaultDataDirectory(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace rv
