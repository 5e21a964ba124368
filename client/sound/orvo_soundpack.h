// The sound pack: game effects named by the server's "sound" tag, kept as
// Ogg Vorbis files below the configuration directory, decoded once into
// memory and played through the mixer. Missing or outdated files are
// fetched in the background; "sound_version.cfg" remembers which version of
// each file is on disk; a file in soundpack/custom/ overrides an effect and
// is never replaced.
//
// Everything runs on the user-interface thread except the downloader's
// completion callback, which only sets an effect's state and the version
// list (under the pack's mutex).
#pragma once

#include "sound/orvo_audio.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class orvo_download;
class orvo_soundpack;

// Effect states.
enum sound_effect_state {
    effect_new = 0,        // nothing tried yet
    effect_missing = 1,    // no usable file; a download is queued
    effect_downloaded = 2, // the download finished; decode the file again
    effect_ready = 3,      // decoded from the standard file
    effect_updating = 4,   // a newer version is downloading; old data still plays
    effect_custom = 5,     // decoded from the custom folder; never updated
    effect_unusable = 99,  // the file was unusable or the download failed
};

struct orvo_sound_effect {
    // Decoded 16-bit little-endian samples, interleaved if stereo. Playouts
    // hold their own reference, so replacing or dropping it never pulls the
    // memory from under the mixer.
    std::shared_ptr<const uint8_t> data;
    long size = 0;
    int channels = 0;
    std::string name; // the key, "soundpack/<name>.ogg"
    std::atomic<int> state{effect_new};
    std::atomic<int> version{0}; // what the current download is meant to produce
    orvo_slots slots{3};         // at most three playouts at once
    orvo_soundpack *pack = nullptr;
    unsigned long long last_used = 0;
};

struct sound_version_entry {
    std::string filename; // the key
    int version = 0;
};

// The limits a server meets when it names sounds without end; each one
// reached is reported once through take_bounds_reached().
enum sound_bound {
    bound_names = 1,     // name_limit different names in this session
    bound_downloads = 2, // download_limit downloads are waiting
};

class orvo_soundpack {
  public:
    struct settings {
        std::string directory;                    // empty: the configuration directory
        orvo_download *downloader = nullptr;      // null: the process-wide one
        size_t cache_limit = 64u * 1024u * 1024u; // bytes of decoded samples
        size_t name_limit = 4096;    // different effects a session; later new names are ignored
        int download_limit = 256;    // downloads queued and not yet finished
        size_t version_limit = 4096; // newest entries read from the version file
    };

    // The process-wide pack; reads the version file on first use.
    static orvo_soundpack *Instance();
    explicit orvo_soundpack(settings s);

    // The "sound" tag: "<name> [<version> [preload]]".
    void parse_audio_tag(const char *payload);
    // The effect ready to play, fetching or refreshing it as needed; null
    // when there is nothing to play now (or the name is not acceptable).
    orvo_sound_effect *get_sound_data(const char *name, int version);
    orvo_sound_effect *find_or_create_sound_effect(const char *key);
    // 0 only when the file cannot be opened; else 1 with the state set to
    // effect_ready or effect_unusable.
    int load_from_file(orvo_sound_effect *effect, const char *path);
    int check_sound_version(const char *key, int version);
    void update_sound_version(const char *key, int version);
    // The downloader's completion callback (download thread).
    static void download_callback_function(void *effect, int result);

    void load_version_info();
    // Replaces "sound_version.cfg" whole or not at all.
    void save_version_info();

    // The recorded version of a key, 0 when none (tests, diagnostics).
    int recorded_version(const char *key);
    size_t cached_bytes() const { return cache_bytes; }
    size_t effect_count();
    int downloads_waiting() const { return waiting; }
    size_t name_limit() const { return config.name_limit; }
    int download_limit() const { return config.download_limit; }
    // The bounds (sound_bound bits) a tag ran into since the last call.
    int take_bounds_reached();

  private:
    std::string directory() const;
    orvo_download *downloader() const;
    bool room_for_download();
    void queue_download(orvo_sound_effect *effect);
    bool fetch_standard(orvo_sound_effect *effect, int version, bool needs_update,
                        bool from_download, orvo_sound_effect *&result);
    void trim_cache(const orvo_sound_effect *keep);
    void set_version_locked(const std::string &key, int version);

    settings config;
    std::mutex mutex; // the effect map and the version list
    std::unordered_map<std::string, std::unique_ptr<orvo_sound_effect>> effects;
    std::list<sound_version_entry> versions; // newest first
    std::unordered_map<std::string, std::list<sound_version_entry>::iterator> version_index;
    size_t cache_bytes = 0;
    unsigned long long use_counter = 0;
    std::atomic<int> waiting{0}; // downloads queued and not finished
    int bounds_reached = 0;
};

// A sound name from the server that names a file inside the sound folder:
// not empty, no empty, "." or ".." component (so no leading or doubled
// '/'), no backslash, no control characters.
bool sound_name_is_safe(const char *name);

// True when the file opens as Ogg Vorbis and decodes at least one sample:
// what a downloaded effect must be before it replaces the one on disk.
bool ogg_vorbis_readable(const char *path);
