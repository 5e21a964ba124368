#include "sound/orvo_soundpack.h"

#include "config/orvo_file_saver.h"
#include "config/orvo_xml.h"
#include "config/vyconfig.h"
#include "net/orvo_download.h"
#include "util/util.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kVersionFile[] = "sound_version.cfg";
const char kProlog[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n";
constexpr long kMaxDecodedSize = 881999; // about 10 s of mono, 5 s of stereo
constexpr int kReadPiece = 4096;
constexpr size_t kMaxKeyLength = 999;
constexpr size_t kMaxNameLength = 7999;

// Splits a payload into its blank-separated words.
std::vector<std::string> payload_words(const char *payload) {
    std::vector<std::string> words;
    const char *p = payload;
    while (p && *p) {
        while (is_word_space(static_cast<unsigned char>(*p)))
            p++;
        const char *start = p;
        while (*p && !is_word_space(static_cast<unsigned char>(*p)))
            p++;
        if (p > start)
            words.emplace_back(start, static_cast<size_t>(p - start));
    }
    return words;
}

void skip_element(orvo_xml_reader &reader, const char *tag) {
    if (tag[0] == '?' || tag[0] == '!')
        reader.pop_stack_entry();
    else
        reader.skip_data();
}

} // namespace

bool sound_name_is_safe(const char *name) {
    if (!name || !*name || std::strlen(name) > kMaxNameLength)
        return false;
    const char *start = name;
    for (const char *p = name;; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || (c != 0 && c < 32) || c == 127)
            return false;
        if (c != '/' && c != 0)
            continue;
        size_t n = static_cast<size_t>(p - start);
        bool dots = (n == 1 && start[0] == '.') || (n == 2 && start[0] == '.' && start[1] == '.');
        if (n == 0 || dots)
            return false;
        if (c == 0)
            return true;
        start = p + 1;
    }
}

bool ogg_vorbis_readable(const char *path) {
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    OggVorbis_File vf;
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        std::fclose(file);
        return false;
    }
    char piece[kReadPiece];
    int bitstream = 0;
    long n;
    do
        n = ov_read(&vf, piece, sizeof piece, &bitstream);
    while (n == OV_HOLE);
    ov_clear(&vf);
    return n > 0;
}

orvo_soundpack *orvo_soundpack::Instance() {
    static orvo_soundpack *instance = [] {
        auto *pack = new orvo_soundpack(settings{});
        pack->load_version_info();
        return pack;
    }();
    return instance;
}

orvo_soundpack::orvo_soundpack(settings s) : config(std::move(s)) {}

std::string orvo_soundpack::directory() const {
    if (!config.directory.empty())
        return config.directory;
    return global_config_directory_path ? global_config_directory_path : "";
}

orvo_download *orvo_soundpack::downloader() const {
    return config.downloader ? config.downloader : orvo_download::Instance();
}

void orvo_soundpack::parse_audio_tag(const char *payload) {
    std::vector<std::string> words = payload_words(payload);
    if (words.empty())
        return;
    int version = 1;
    if (words.size() >= 2 && !is_int(words[1].c_str(), &version))
        version = 1;
    orvo_sound_effect *effect = get_sound_data(words[0].c_str(), version);
    // wordcmp is 1 on a match: "preload" fetches without playing.
    for (size_t i = 2; i < words.size(); i++)
        if (wordcmp(words[i].c_str(), "preload"))
            return;
    if (!effect || !effect->data || (effect->channels != 1 && effect->channels != 2))
        return;
    // Finished playouts return their slots when they are freed.
    orvo_audio_object::clear_queues();
    if (!effect->slots.try_wait())
        return; // already playing three times
    if (effect->channels == 1)
        new orvo_audio_playout_mono_memory(effect->data, effect->size, &effect->slots);
    else
        new orvo_audio_playout_stereo_memory(effect->data, effect->size, &effect->slots);
}

orvo_sound_effect *orvo_soundpack::find_or_create_sound_effect(const char *key) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = effects.find(key);
    if (found != effects.end())
        return found->second.get();
    // A server naming ever new sounds would grow the cache, the version
    // list and the downloads without end.
    if (effects.size() >= config.name_limit) {
        bounds_reached |= bound_names;
        return nullptr;
    }
    std::unique_ptr<orvo_sound_effect> &slot = effects[key];
    slot = std::make_unique<orvo_sound_effect>();
    slot->name = key;
    slot->pack = this;
    return slot.get();
}

size_t orvo_soundpack::effect_count() {
    std::lock_guard<std::mutex> lock(mutex);
    return effects.size();
}

int orvo_soundpack::take_bounds_reached() {
    std::lock_guard<std::mutex> lock(mutex);
    int reached = bounds_reached;
    bounds_reached = 0;
    return reached;
}

orvo_sound_effect *orvo_soundpack::get_sound_data(const char *name, int version) {
    if (!sound_name_is_safe(name))
        return nullptr;
    std::string key = std::string("soundpack/") + name + ".ogg";
    if (key.size() > kMaxKeyLength)
        return nullptr;
    orvo_sound_effect *effect = find_or_create_sound_effect(key.c_str());
    if (!effect)
        return nullptr;
    effect->last_used = ++use_counter;

    int state = effect->state;
    if (state == effect_custom)
        return effect;
    if (state == effect_missing)
        return nullptr;
    if (state == effect_new) {
        const char *slash = std::strchr(name, '/');
        std::string custom =
            directory() + "/soundpack/custom/" + (slash ? slash + 1 : name) + ".ogg";
        if (load_from_file(effect, custom.c_str())) {
            if (effect->state == effect_ready) {
                effect->state = effect_custom;
                trim_cache(effect);
                return effect;
            }
            effect->state = effect_new; // unusable: the standard file decides
        }
    }

    bool needs_update = check_sound_version(key.c_str(), version) != 0;
    orvo_sound_effect *result = nullptr;
    bool served = true;
    state = effect->state;
    if (state == effect_new || state == effect_downloaded) {
        served = fetch_standard(effect, version, needs_update, state == effect_downloaded, result);
    } else {
        // Without room for the download the old sound plays on; a later
        // tag asks again.
        if (needs_update && state != effect_updating && room_for_download()) {
            effect->version = version;
            effect->state = effect_updating;
            queue_download(effect);
        }
        result = effect->state == effect_unusable ? nullptr : effect;
    }
    // A request dropped for want of room records nothing: it never happened.
    if (!needs_update && served)
        update_sound_version(key.c_str(), version);
    return result;
}

// Decodes the standard file of a new or freshly downloaded effect and
// queues a download where it is missing or outdated. The state is always
// set before the download is queued: its callback may run at once. False
// when a missing file could not be queued (too many downloads waiting):
// the effect stays new and the request is dropped.
bool orvo_soundpack::fetch_standard(orvo_sound_effect *effect, int version, bool needs_update,
                                    bool from_download, orvo_sound_effect *&result) {
    std::string path = directory() + "/" + effect->name;
    bool opened = load_from_file(effect, path.c_str()) != 0;
    bool decoded = opened && effect->state == effect_ready;
    if (decoded)
        trim_cache(effect);
    if (!opened || (!decoded && !from_download)) {
        if (!room_for_download()) {
            effect->state = effect_new;
            return false;
        }
        effect->version = version;
        effect->state = effect_missing;
        queue_download(effect);
        return true;
    }
    if (needs_update && room_for_download()) {
        // The old sound plays while the new one downloads.
        effect->version = version;
        effect->state = effect_updating;
        queue_download(effect);
    }
    result = decoded ? effect : nullptr;
    return true;
}

bool orvo_soundpack::room_for_download() {
    if (waiting < config.download_limit)
        return true;
    std::lock_guard<std::mutex> lock(mutex);
    bounds_reached |= bound_downloads;
    return false;
}

void orvo_soundpack::queue_download(orvo_sound_effect *effect) {
    waiting++;
    // Only a file that decodes replaces the one on disk: an empty or HTML
    // answer never overwrites a good effect.
    downloader()->queue_download(effect->name.c_str(), download_callback_function, nullptr, effect,
                                 nullptr, ogg_vorbis_readable);
}

void orvo_soundpack::download_callback_function(void *user, int result) {
    auto *effect = static_cast<orvo_sound_effect *>(user);
    // A failed download records the version too, so it is not tried again
    // until the server names another one.
    effect->pack->update_sound_version(effect->name.c_str(), effect->version);
    effect->state = result == 1 ? effect_unusable : effect_downloaded;
    effect->pack->waiting--;
}

int orvo_soundpack::load_from_file(orvo_sound_effect *effect, const char *path) {
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return 0;
    OggVorbis_File vf;
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        std::fclose(file); // ov_open leaves a file it refused to the caller
        effect->state = effect_unusable;
        return 1;
    }
    vorbis_info *info = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    long size = 0;
    if (info && info->rate == 44100 && (info->channels == 1 || info->channels == 2) && total > 0 &&
        total <= kMaxDecodedSize / (2 * info->channels))
        size = static_cast<long>(total) * info->channels * 2;
    if (size == 0) {
        ov_clear(&vf);
        effect->state = effect_unusable;
        return 1;
    }

    std::shared_ptr<uint8_t> data(new uint8_t[size], std::default_delete<uint8_t[]>());
    long got = 0;
    int bitstream = 0;
    while (got < size) {
        int want = size - got < kReadPiece ? static_cast<int>(size - got) : kReadPiece;
        long n = ov_read(&vf, reinterpret_cast<char *>(data.get() + got), want, &bitstream);
        if (n <= 0)
            break;
        got += n;
    }
    int channels = info->channels;
    ov_clear(&vf); // closes the file
    // A stream that ends before its announced length keeps only what was
    // decoded, in whole frames.
    got -= got % (2 * channels);
    if (got <= 0) {
        effect->state = effect_unusable;
        return 1;
    }
    cache_bytes -= effect->data ? static_cast<size_t>(effect->size) : 0;
    effect->data = std::move(data);
    effect->size = got;
    effect->channels = channels;
    cache_bytes += static_cast<size_t>(got);
    effect->state = effect_ready;
    return 1;
}

// Drops the decoded samples of the least recently used effects until the
// cache fits; they are decoded again from their files when next asked for.
// Effects with a download under way keep theirs.
void orvo_soundpack::trim_cache(const orvo_sound_effect *keep) {
    while (cache_bytes > config.cache_limit) {
        orvo_sound_effect *oldest = nullptr;
        for (auto &entry : effects) {
            orvo_sound_effect *e = entry.second.get();
            int state = e->state;
            if (e == keep || !e->data || (state != effect_ready && state != effect_custom))
                continue;
            if (!oldest || e->last_used < oldest->last_used)
                oldest = e;
        }
        if (!oldest)
            return;
        cache_bytes -= static_cast<size_t>(oldest->size);
        oldest->data.reset();
        oldest->size = 0;
        oldest->channels = 0;
        oldest->state = effect_new;
    }
}

int orvo_soundpack::check_sound_version(const char *key, int version) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = version_index.find(key);
    if (found == version_index.end())
        return 0;
    int recorded = found->second->version;
    return recorded != version && recorded < 1000 ? 1 : 0;
}

void orvo_soundpack::update_sound_version(const char *key, int version) {
    std::lock_guard<std::mutex> lock(mutex);
    set_version_locked(key, version);
}

// The list keeps the file's order (newest first); the index finds an entry
// without walking it.
void orvo_soundpack::set_version_locked(const std::string &key, int version) {
    auto found = version_index.find(key);
    if (found != version_index.end()) {
        found->second->version = version;
        return;
    }
    versions.push_front({key, version});
    version_index[key] = versions.begin();
}

int orvo_soundpack::recorded_version(const char *key) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = version_index.find(key);
    return found == version_index.end() ? 0 : found->second->version;
}

void orvo_soundpack::load_version_info() {
    std::string dir = directory();
    if (dir.empty())
        return;
    FILE *file = std::fopen((dir + "/" + kVersionFile).c_str(), "rb");
    if (!file)
        return;
    std::vector<char> prolog(10000);
    fget_line(file, prolog.data(), static_cast<int>(prolog.size()));
    orvo_xml_reader reader(file);
    std::list<sound_version_entry> loaded;
    char tag[1000];
    // The file is newest first; its oldest entries beyond the limit are
    // forgotten, so sessions of ever new names do not grow it for ever.
    while (loaded.size() < config.version_limit && reader.read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "version_info") != 0) {
            skip_element(reader, tag);
            continue;
        }
        char filename[1000] = "";
        int version = 0;
        while (reader.read_tag(tag, sizeof tag)) {
            if (std::strcmp(tag, "filename") == 0)
                reader.read_data(filename, sizeof filename);
            else if (std::strcmp(tag, "version") == 0)
                reader.read_data(&version);
            else
                skip_element(reader, tag);
        }
        if (filename[0] && version != 0)
            loaded.push_back({filename, version});
    }
    std::fclose(file);
    std::lock_guard<std::mutex> lock(mutex);
    versions.clear();
    version_index.clear();
    // Oldest first, so each lands in front of the newer ones it precedes.
    for (auto e = loaded.rbegin(); e != loaded.rend(); ++e)
        set_version_locked(e->filename, e->version);
}

void orvo_soundpack::save_version_info() {
    std::string dir = directory();
    if (dir.empty())
        return;
    std::list<sound_version_entry> copy;
    {
        std::lock_guard<std::mutex> lock(mutex);
        copy = versions;
    }
    // Written on the file saver's thread, and only when the list changed.
    orvo_file_saver::instance().save(dir + "/" + kVersionFile, [&copy](FILE *file) {
        std::fputs(kProlog, file);
        orvo_xml_writer writer(file);
        writer.start_tag("comment", 1);
        std::fputs("\tThis file contains version info for offical Varnholm sound effects.\n"
                   "\tTo create a custom sound pack, create a folder named 'custom' in the\n"
                   "\t'soundpack' folder and place your .ogg files directly in the 'custom'\n"
                   "\tfolder.\n",
                   file);
        writer.end_tag(1);
        writer.print_blank_line();
        for (const sound_version_entry &e : copy) {
            writer.start_tag("version_info", 1);
            writer.write_single_field("filename", e.filename);
            writer.write_single_field("version", e.version);
            writer.end_tag(1);
        }
    });
}
