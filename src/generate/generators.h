// The three generators. Each runs on a worker thread, reads the main window
// through its view, writes rows through the result list, and checks the stop
// token between draws: a stopped run returns at once without touching the
// view again (the window may be going away).
#pragma once

#include "generate/data.h"
#include "generate/main_view.h"
#include "generate/random.h"
#include "generate/results.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::generate {

struct RunContext {
    MainWindowView& view;
    const GenerationData& data;
    ResultList& results;
    RandomSource& random;
    std::stop_token stop;
};

// Auto mode 1: runSize draws of distinct pool positions, restricted texts
// imposed, repeats dropped.
void runAutoMode1(RunContext& run);
// k characters drawn without replacement from the pool list (all of them in
// random order when it holds fewer than k); reseeds before drawing.
std::string drawDistinct(const std::vector<std::string>& poolList, int k, RandomSource& random);

// Auto mode 2: whole words, lead character + word, or two words.
void runAutoMode2(RunContext& run);
// 500 pairs of longPool characters drawn with replacement (empty when
// longPool is); the progress bar follows the build.
std::string buildPairText(const std::string& longPool, RandomSource& random, MainWindowView* view = nullptr);
// One unit of the cache, uniformly; the cache must not be empty.
std::string pickWord(const std::vector<std::string>& cache, RandomSource& random);
// A body of k characters from the cache (which must not be empty); for three
// and four characters the better rated of two drawn alike.
std::string composeBody(const std::vector<std::string>& cache, int k, RandomSource& random);

// Combination mode over the characters of the combination window.
void runCombination(RunContext& run, const std::vector<std::string>& characters);

// Status text of a run that could not draw anything because the pool or word
// list it needs is empty (GBK).
std::string emptyPoolStatus();

} // namespace corvanta::generate
