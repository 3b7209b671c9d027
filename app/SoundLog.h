// The sound log of --sound-log FILE: every sound the run started, one tab-separated line each,
//
//   1.234567	RingPass	1.300	1.000
//
// the audio clock's seconds at its start (the device's clock under OpenAL, so a recording of the
// device holds the sound from that second on; scripts/check-audio reads it so), the clip, the
// pitch and the gain. Logging is reserved up front and allocates nothing while the run plays;
// the file is written when the run ends, and says on a last line how many sounds did not fit.
#pragma once

#include <cstddef>
#include <string>

namespace ringleap {

// The most sounds a log holds (an hour's play of a busy run).
inline constexpr std::size_t kSoundLogCapacity = 1 << 16;

// Starts the audio system's play log.
void StartSoundLog();
// Writes the log to `path`; false when the file cannot be written.
[[nodiscard]] bool WriteSoundLog(const std::string& path);

}  // namespace ringleap
