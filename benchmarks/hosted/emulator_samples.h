#pragma once

// What the hosted benchmarks share: the rounds to run on the emulator, and their timings.
#include <QString>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

namespace zelvanor::bench {

struct Samples
{
    std::vector<double> ms;

    double mean() const { return std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

// The rounds to measure (ZELVANOR_BENCH_ROUNDS, else `rounds`); none, said on stderr, when no
// emulator is up.
inline std::optional<int> roundsOnTheEmulator(const char *program, int rounds)
{
    if (qEnvironmentVariable("FIRESTORE_EMULATOR_HOST").isEmpty()) {
        std::fprintf(stderr, "%s: run it through scripts/with-emulators\n", program);
        return std::nullopt;
    }
    if (const int asked = qEnvironmentVariableIntValue("ZELVANOR_BENCH_ROUNDS"); asked > 0)
        return asked;
    return rounds;
}

} // namespace zelvanor::bench
