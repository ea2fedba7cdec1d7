#pragma once
// Trying a step again that the system refuses only for a moment. On Windows
// a virus scanner or the search indexer opens a file that was just written,
// and while it holds it, replacing that file fails (a sharing violation, or
// access denied); it lets go within some milliseconds, seldom more.

#include <array>
#include <chrono>
#include <functional>
#include <numeric>
#include <span>

namespace korvex {

// The pauses before each further try: doubling from 5 ms, then even, about
// one second in all (ten tries).
inline constexpr std::array<std::chrono::milliseconds, 9> kMomentaryRefusalPauses{
    std::chrono::milliseconds(5),   std::chrono::milliseconds(10),  std::chrono::milliseconds(20),
    std::chrono::milliseconds(40),  std::chrono::milliseconds(80),  std::chrono::milliseconds(160),
    std::chrono::milliseconds(230), std::chrono::milliseconds(230), std::chrono::milliseconds(230)};
static_assert(std::accumulate(kMomentaryRefusalPauses.begin(), kMomentaryRefusalPauses.end(),
                              std::chrono::milliseconds(0))
                  <= std::chrono::milliseconds(1100),
              "a refused replace is given up after about a second");

// Runs attempt, which gives 0 when it succeeded and else the system's error.
// While the error is one that momentary accepts, pause is called with the
// next of pauses and attempt runs again; once they are used up, or at any
// other error, that error is given.
unsigned long retryMomentaryRefusals(const std::function<unsigned long()>& attempt,
                                     const std::function<bool(unsigned long error)>& momentary,
                                     std::span<const std::chrono::milliseconds> pauses,
                                     const std::function<void(std::chrono::milliseconds)>& pause);

} // namespace korvex
