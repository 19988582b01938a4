// Rewrites of configuration files: the exact bytes of each kind of change,
// and that no failure ever leaves a truncated file or a stray temporary file.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "etc_fixture.h"

namespace {

namespace fs = std::filesystem;

// The spaces in "x = 1", the comment and the second section are there to show which bytes a change
// rewrites and which it leaves alone.
const std::string kFiveLines = "[a]\nx = 1\n; note\n[b]\nk=v\n";

// Runs fn in a child process and gives back its result. As root the child
// first becomes "nobody", so that directory permissions hold for it.
int InChild(const std::function<int()>& fn, bool unprivileged) {
    // Empties the stdio buffers before the fork, so that the child holds no copy of pending output
    // that it could write a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The group must go first, because a process that has given up root may no longer change
        // its group. A failed drop exits with 255, which the parent turns into 155, a result no
        // test expects.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
        // An exit status holds only 0 to 255, so the negative result codes are shifted: -4 leaves
        // as 96 and the parent subtracts 100 to get -4 back. _exit skips destructors and exit
        // handlers, so the child does not tear down the fixture that the parent still uses.
        _exit(fn() + 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 1000, which no exit status can produce, so a crash is not
    // taken for a result code.
    return WIFEXITED(status) ? WEXITSTATUS(status) - 100 : 1000;
}

class EtcWriterTest : public EtcTest {
protected:
    // Every file of the scratch directory: a rewrite leaves no other.
    std::vector<std::string> Files(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        // Directory iteration has no defined order; sorting lets the tests compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The cases show two ways of writing. A changed key has just its own line replaced, so the comment
// in [a] stays, while that line ends in a bare line feed even in a CRLF file. A new key makes its
// section be written anew: "x = 1" becomes "x= 1" (the key trimmed, the value as it stood), the
// comment and lines with an empty key go, and a blank line closes the section. A new section goes
// at the end after a blank line, even in an empty file.
TEST_F(EtcWriterTest, SetValueBytes) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"new key", kFiveLines, "a", "y", "2", "[a]\nx= 1\ny=2\n\n[b]\nk=v\n"},
        {"changed key", kFiveLines, "a", "x", "5", "[a]\nx=5\n; note\n[b]\nk=v\n"},
        {"new section", kFiveLines, "c", "k", "9", kFiveLines + "\n[c]\nk=9\n"},
        {"key of last section", kFiveLines, "b", "k", "w", "[a]\nx = 1\n; note\n[b]\nk=w\n"},
        {"empty key dropped", "[a]\n=1\nz=2\n", "a", "y", "3", "[a]\nz=2\ny=3\n\n"},
        {"header at the end without line end", "[a]", "a", "x", "1", "[a]\nx=1\n\n"},
        {"last line without line end", "[a]\nk=v", "c", "x", "1", "[a]\nk=v\n\n[c]\nx=1\n"},
        {"empty file", "", "a", "x", "1", "\n[a]\nx=1\n"},
        {"CRLF elsewhere kept", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n", "a", "x", "2", "[a]\r\nx=2\n[b]\r\nk=v\r\n"},
        {"value kept as written", "[a]\nk=  v ;w  \n", "a", "j", "1", "[a]\nk=  v ;w  \nj=1\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("set.cfg", c.before);
        EXPECT_EQ(SetValueToEtcFile(path.c_str(), c.section, c.key, c.value), 0);
        EXPECT_EQ(Read(path), c.after);
        // Exact bytes alone would not show that the reader accepts them, so the value is also
        // fetched back by the same section and key.
        char buf[16] = "";
        EXPECT_EQ(GetValueFromEtcFile(path.c_str(), c.section, c.key, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.value);
    }
    // All cases share one file name, so a single listing shows a temporary file left behind by any
    // of them.
    EXPECT_EQ(Files(dir_.Path()), std::vector<std::string>{"set.cfg"});
}

TEST_F(EtcWriterTest, SetValueCreatesAMissingFile) {
    const std::string path = dir_.File("new.cfg");
    EXPECT_EQ(SetValueToEtcFile(path.c_str(), "menuinfo", "language", "2"), 0);
    // A file that did not exist starts directly with the header, unlike the existing empty file
    // above, which gets a blank line first.
    EXPECT_EQ(Read(path), "[menuinfo]\nlanguage=2\n");

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // With a mask of 022 this is 0644, the mode of an ordinarily created file; the private 0600
    // that mkstemp gives would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(Files(dir_.Path()), std::vector<std::string>{"new.cfg"});

    // A missing directory: no temporary file can be made there.
    EXPECT_EQ(SetValueToEtcFile(dir_.File("no/such/dir.cfg").c_str(), "a", "b", "c"), -4);
}

TEST_F(EtcWriterTest, NamesThatWouldNotReadBackAreRefused) {
    // Each name or value would change its meaning in the file. The value "1\n[system]" would read
    // back as 1 followed by a new section, and "k " would come back as "k", because spaces around
    // a key are trimmed.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"a", "k", "1\n[system]"}, {"a", "k", "1\r2"},  {"a]", "k", "1"},  {"a;b", "k", "1"},
        {"#a", "k", "1"},          {" a", "k", "1"},    {"a\n", "k", "1"}, {"a", "", "1"},
        {"a", "k=j", "1"},         {"a", "k;", "1"},    {"a", "#k", "1"},  {"a", "[k", "1"},
        {"a", "k ", "1"},          {"a", "\tk", "1"},   {"a", "k\n", "1"}, {nullptr, "k", "1"},
        {"a", nullptr, "1"},       {"a", "k", nullptr},
    };
    const std::string path = Write("refuse.cfg", kFiveLines);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.section ? c.section : "(none)") << " / "
                                        << (c.key ? c.key : "(none)"));
        EXPECT_EQ(SetValueToEtcFile(path.c_str(), c.section, c.key, c.value), -5);
    }
    // No case restores the file, so one comparison after the loop covers every refusal.
    EXPECT_EQ(Read(path), kFiveLines);
    EXPECT_EQ(SetValueToEtcFile(nullptr, "a", "k", "1"), -5);
}

TEST_F(EtcWriterTest, RewriteKeepsModeAndLinks) {
    const std::string real = Write("real.cfg", kFiveLines);
    // A mode that differs from the usual 0644 shows whether it is carried over to the rewritten
    // file.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const std::string link = dir_.File("link.cfg");
    // The link's target is relative, so it resolves against the link's own directory and not the
    // working directory.
    fs::create_symlink("real.cfg", link);

    EXPECT_EQ(SetValueToEtcFile(link.c_str(), "a", "x", "5"), 0);
    // Renaming a new file onto the link's own name would turn the link into a regular file and
    // leave real.cfg with the old text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "[a]\nx=5\n; note\n[b]\nk=v\n");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    EXPECT_EQ(RemoveSectionInEtcFile(link.c_str(), "b"), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "[a]\nx=5\n; note\n");
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"link.cfg", "real.cfg"}));
}

TEST_F(EtcWriterTest, OnlyRegularFilesAreRewritten) {
    const std::string sub = dir_.File("sub.cfg");
    fs::create_directory(sub);
    EXPECT_EQ(SetValueToEtcFile(sub.c_str(), "a", "k", "1"), -5);
    // Removal answers -2 here, the same code as for a missing section or a missing file.
    EXPECT_EQ(RemoveSectionInEtcFile(sub.c_str(), "a"), -2);
    // Loading from a null path gives an empty configuration in memory, to be filled or saved by
    // the test.
    LoadedEtc etc(LoadEtcFile(nullptr));
    EXPECT_EQ(SaveEtcToFile(etc.get(), sub.c_str()), -5);
    EXPECT_TRUE(fs::is_directory(sub));
}

// A directory where no temporary file can be made: ETC_TMPFILE_FAILED,
// and the file as it was.
TEST_F(EtcWriterTest, UnwritableDirectoryLeavesTheFile) {
    const std::string ro = dir_.File("ro");
    fs::create_directory(ro);
    const std::string path = Write("ro/main.cfg", kFiveLines);
    // The unprivileged child must be able to pass through the scratch directory and open the file
    // for writing. That leaves the read-only directory as the one cause of failure, and its mode
    // is set last because main.cfg has to be created in it first.
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(ro.c_str(), 0555), 0);

    EXPECT_EQ(InChild([&] { return SetValueToEtcFile(path.c_str(), "a", "x", "5"); }, true), -4);
    EXPECT_EQ(InChild([&] { return RemoveSectionInEtcFile(path.c_str(), "a"); }, true), -4);
    // The same obstacle gives -5 from a save, where the two calls above give -4.
    EXPECT_EQ(InChild(
                  [&] {
                      EtcFile* etc = LoadEtcFile(path.c_str());
                      const int rc = SaveEtcToFile(etc, path.c_str());
                      UnloadEtcFile(etc);
                      return rc;
                  },
                  true),
              -5);
    EXPECT_EQ(Read(path), kFiveLines);
    EXPECT_EQ(Files(ro), std::vector<std::string>{"main.cfg"});
    // Without write permission on the directory, a user other than root could not delete main.cfg
    // from it.
    chmod(ro.c_str(), 0755);
}

// A write that fails half-way (here: the file-size limit) gives -5 and
// leaves the old file whole; the old way of copying back over a truncated
// target lost the file.
TEST_F(EtcWriterTest, FailedWriteLeavesTheFileWhole) {
    std::string big = "[a]\nx=1\n[b]\n";
    // The keys bring the file to about 26 KB, far above the 4096-byte limit, and nearly all of it
    // is in [b], so the text is still too long once [a] is removed.
    for (int i = 0; i < 2000; ++i) big += "key" + std::to_string(i) + "=value\n";
    const std::string path = Write("big.cfg", big);
    auto limited = [](const std::function<int()>& fn) {
        return [fn] {
            // The signal's default action would kill the child; when it is ignored, the write past
            // the limit fails with an error that the code under test can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {4096, 4096};
            // The limit applies to the whole process and, with the hard limit lowered too, cannot
            // be raised again without privilege, so it is set only in the child.
            setrlimit(RLIMIT_FSIZE, &limit);
            return fn();
        };
    };
    EXPECT_EQ(InChild(limited([&] { return SetValueToEtcFile(path.c_str(), "a", "x", "2"); }), false), -5);
    EXPECT_EQ(InChild(limited([&] { return RemoveSectionInEtcFile(path.c_str(), "a"); }), false), -5);
    EXPECT_EQ(InChild(limited([&] {
                          EtcFile* etc = LoadEtcFile(path.c_str());
                          const int rc = SaveEtcToFile(etc, path.c_str());
                          UnloadEtcFile(etc);
                          return rc;
                      }),
                      false),
              -5);
    EXPECT_EQ(Read(path), big);
    EXPECT_EQ(Files(dir_.Path()), std::vector<std::string>{"big.cfg"});
}

// A section runs from its header to the next header or the end of the file, so its comments and
// blank lines go with it. Of two sections with the same name only the first is removed.
TEST_F(EtcWriterTest, RemoveSection) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        int rc;
        std::string after;
    } cases[] = {
        {"middle", "[a]\nk=1\n[b]\n; c\nk=2\n\n[c]\nk=3\n", "b", 0, "[a]\nk=1\n[c]\nk=3\n"},
        {"last", kFiveLines, "b", 0, "[a]\nx = 1\n; note\n"},
        {"first of two", "[a]\nk=1\n[a]\nk=2\n", "a", 0, "[a]\nk=2\n"},
        {"missing section", kFiveLines, "c", -2, kFiveLines},
        {"keys above the first header stay", "t=1\n[a]\nk=1\n", "a", 0, "t=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("rm.cfg", c.before);
        EXPECT_EQ(RemoveSectionInEtcFile(path.c_str(), c.section), c.rc);
        EXPECT_EQ(Read(path), c.after);
    }
    // A missing file is reported and not created, as the listing below confirms.
    EXPECT_EQ(RemoveSectionInEtcFile(dir_.File("none.cfg").c_str(), "a"), -2);
    EXPECT_EQ(Files(dir_.Path()), std::vector<std::string>{"rm.cfg"});
}

TEST_F(EtcWriterTest, SaveReplacesTheFile) {
    const std::string path = Write("save.cfg", "[old]\nk=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    LoadedEtc etc(LoadEtcFile(nullptr));
    char value[8] = "v";
    // With a size of 0 the call stores the value instead of fetching it, creating section and key;
    // this is where "k=v" in the saved file comes from.
    ASSERT_EQ(GetValueFromEtc(etc.get(), "s", "k", value, 0), 0);
    // TRUE creates the section when it is missing; one without keys is still saved, as its header
    // and a blank line.
    ASSERT_NE(FindSectionInEtc(etc.get(), "empty", TRUE), nullptr);
    EXPECT_EQ(SaveEtcToFile(etc.get(), path.c_str()), 0);
    EXPECT_EQ(Read(path), "[s]\nk=v\n\n[empty]\n\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The replaced file keeps its own mode, although its whole content comes from memory.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Names and values set in memory are saved only when every one reads back
// as it stands: otherwise the save is refused and the file left as it was.
TEST_F(EtcWriterTest, SaveRefusesWhatWouldNotReadBack) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"a line end in a value", "a", "x", "1\n[evil]\nk=2"},
        {"a carriage return in a value", "a", "x", "1\rk=2"},
        {"an equals sign in a key", "a", "k=1", "v"},
        {"a key that opens a header", "a", "[b", "w"},
        {"a comment mark in a key", "a", "k;c", "v"},
        {"a bracket in a section name", "a]b", "k", "v"},
        {"a line end in a section name", "a\nk=1", "k", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("save.cfg", "[kept]\nk=1\n");
        LoadedEtc etc(LoadEtcFile(nullptr));
        EtcSection* sec = FindSectionInEtc(etc.get(), c.section, TRUE);
        ASSERT_NE(sec, nullptr);
        // The setters in memory accept these names and values, so the check rests with the save.
        ASSERT_EQ(SetValueToEtcSec(sec, c.key, c.value), 0);
        EXPECT_EQ(SaveEtcToFile(etc.get(), path.c_str()), -5);
        EXPECT_EQ(Read(path), "[kept]\nk=1\n");
        EXPECT_EQ(Files(dir_.Path()), std::vector<std::string>{"save.cfg"});
    }
    // An empty key reads back as itself.
    const std::string path = Write("save.cfg", "");
    LoadedEtc etc(LoadEtcFile(nullptr));
    // Saving from memory accepts an empty key, whereas SetValueToEtcFile refuses one with -5.
    ASSERT_EQ(SetValueToEtcSec(FindSectionInEtc(etc.get(), "a", TRUE), "", "v"), 0);
    EXPECT_EQ(SaveEtcToFile(etc.get(), path.c_str()), 0);
    char value[8] = {};
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), "a", "", value, sizeof value), 0);
    EXPECT_STREQ(value, "v");
}

}  // namespace
