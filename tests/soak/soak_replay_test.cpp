// The soak's replay (soak_replay.cpp): a failing run's report names every
// option that made the run, and those arguments, given back to the soak,
// make the same options, so that a CI log alone plays the run again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "soak.h"

namespace {

// The options the arguments parse to (the program name first).
bool Parse(const std::string& args, SoakOptions* options) {
    std::vector<std::string> words{"svtsoak"};
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return ParseSoakOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(SoakReplay, TheReplayArgumentsMakeTheSameRun) {
    const SoakOptions cases[] = {
        {8000, 605270645, 5, 2000, false},  // as CI runs it
        {3000, 0, 5, 1000, false},          // the defaults, seed 0
        {300, 1, 60, 0, true},              // in place, never a language change
        {400, 3, 5, 0, false, 150},         // the soak's check of itself
        {400, 3, 5, 0, false, 0, 150},      // and of its report of a hang
    };
    for (const SoakOptions& run : cases) {
        const std::string args = SoakReplayArgs(run);
        SCOPED_TRACE(args);
        SoakOptions replayed;
        ASSERT_TRUE(Parse(args, &replayed));
        EXPECT_EQ(replayed.seed, run.seed);
        EXPECT_EQ(replayed.events, run.events);
        EXPECT_EQ(replayed.languageEvery, run.languageEvery);
        EXPECT_EQ(replayed.hangSeconds, run.hangSeconds);
        EXPECT_EQ(replayed.inPlace, run.inPlace);
        EXPECT_EQ(replayed.strandAfter, run.strandAfter);
        EXPECT_EQ(replayed.hangAfter, run.hangAfter);
    }
}

TEST(SoakReplay, TheReportNamesTheSeedTheReplayAndTheLastEvents) {
    const SoakOptions run{8000, 605270645, 5, 2000, false};
    EXPECT_EQ(SoakReportText("stopped by the sanitizer's report above", run, 4711,
                             {"4710: key ESCAPE x1", "4711: left click (10, 20)"}),
              "soak: stopped by the sanitizer's report above, after event 4711 of 8000 (seed 605270645; "
              "replay: svtsoak --seed 605270645 --events 8000 --language-every 2000 --hang-seconds 5). "
              "The last events:\n"
              "  4710: key ESCAPE x1\n"
              "  4711: left click (10, 20)\n");
}

}  // namespace
