// Sound files of arbitrary bytes decoded by the sound pack, as it decodes a
// downloaded or custom effect, shared by the libFuzzer target and the replay
// test. run_ogg_files returns an empty string when every check held, else a
// description of the first broken one.
//
// Input: the file's bytes. It is written to a private folder (in memory
// where /dev/shm exists) and read by the pack's own loader: an effect is
// either ready, with whole 16-bit frames of one or two channels within the
// pack's limit, or unusable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "sound/orvo_soundpack.h"

// Tremor leaks a few bytes inside ov_open on some malformed headers, however
// its caller cleans up; the leak is the library's, bounded by the files the
// pack ever opens, and would hide every fault of the client's own.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libvorbisidec.so\n";
}

namespace ogg_files {

inline const std::string &folder() {
    static const std::string dir = private_folder("ogg-files");
    return dir;
}

inline orvo_soundpack &pack() {
    static orvo_soundpack *p = [] {
        orvo_soundpack::settings s;
        s.directory = folder();
        return new orvo_soundpack(s);
    }();
    return *p;
}

} // namespace ogg_files

inline std::string run_ogg_files(const uint8_t *data, size_t size) {
    const std::string path = ogg_files::folder() + "/effect.ogg";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        return "the sound file could not be written";
    orvo_sound_effect effect;
    effect.name = "soundpack/effect.ogg";
    if (!ogg_files::pack().load_from_file(&effect, path.c_str()))
        return "a sound file that exists was taken for a missing one";
    if (effect.state == effect_unusable)
        return "";
    if (effect.state != effect_ready)
        return "a loaded sound neither ready nor unusable";
    if (effect.channels != 1 && effect.channels != 2)
        return "a ready sound with neither one nor two channels";
    if (!effect.data || effect.size <= 0 || effect.size > 881999 ||
        effect.size % (2 * effect.channels) != 0)
        return "a ready sound without whole frames within the limit";
    volatile uint8_t last = effect.data.get()[effect.size - 1];
    (void)last;
    return "";
}
