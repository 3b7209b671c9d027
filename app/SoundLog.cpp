/*
 * Switches on the audio system's play log and later writes its records out as text, so the log
 * must be started before the sounds it should hold.
 */
#include "app/SoundLog.h"

#include <cstdio>

#include "engine/audio/Audio.h"

namespace ringleap {

void StartSoundLog() {
    engine::AudioSystem::Get().StartPlayLog(kSoundLogCapacity);
}

bool WriteSoundLog(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const engine::AudioSystem& audio = engine::AudioSystem::Get();
    bool ok = true;
    for (const engine::PlayRecord& record : audio.playLog())
        ok =
            std::fprintf(file, "%.6f\t%s\t%.3f\t%.3f\n", record.seconds, record.clip.data(),
                         static_cast<double>(record.pitch), static_cast<double>(record.gain)) > 0 &&
            ok;
    if (audio.playLogDropped() > 0)
        ok =
            std::fprintf(file, "# %zu more sounds did not fit\n", audio.playLogDropped()) > 0 && ok;
    // fclose comes first in the condition so that the file is closed even after a failed write;
    // its own result counts because buffered text may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace ringleap
