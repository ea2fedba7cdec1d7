/*
 * Runs an attempt and repeats it after each pause while it fails with an error that momentary
 * accepts; with the nine kMomentaryRefusalPauses, that is at most ten attempts.
 */
#include "common/retry.h"

namespace korvex {

unsigned long retryMomentaryRefusals(const std::function<unsigned long()>& attempt,
                                     const std::function<bool(unsigned long error)>& momentary,
                                     std::span<const std::chrono::milliseconds> pauses,
                                     const std::function<void(std::chrono::milliseconds)>& pause)
{
    unsigned long error = attempt();
    for (std::size_t i = 0; error != 0 && momentary(error) && i < pauses.size(); ++i) {
        pause(pauses[i]);
        error = attempt();
    }
    return error;
}

} // namespace korvex
