#include "speech/speech_output.h"

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>

namespace {

// libspeechd reports the end of each message on its own thread; the
// callback finds the output through this pointer (one connection per
// client).
class spd_output;
std::atomic<spd_output *> current_output{nullptr};

class spd_output : public speech_output {
  public:
    ~spd_output() override {
        if (conn) {
            current_output = nullptr;
            spd_close(conn);
        }
    }

    bool open(std::string *why) override {
        char *error = nullptr;
        conn = spd_open2("varnholm", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        if (!conn) {
            if (why)
                *why = error ? error : "no speech service";
            free(error);
            return false;
        }
        free(error);
        current_output = this;
        conn->callback_end = conn->callback_cancel = on_finished;
        spd_set_notification_on(conn, SPD_END);
        spd_set_notification_on(conn, SPD_CANCEL);
        return true;
    }

    void speak(const std::string &text) override {
        if (!conn)
            return;
        int id = spd_say(conn, SPD_MESSAGE, text.c_str());
        if (id > 0)
            last_id = id;
    }

    void stop() override {
        if (conn)
            spd_cancel(conn);
        finished(last_id.load());
    }

    bool busy() const override { return last_done.load() < last_id.load(); }

  private:
    // Message ids grow, so the voice is free once the newest id ended, in
    // whatever order the notices (possibly of stopped messages) arrive.
    static void on_finished(size_t msg_id, size_t, SPDNotificationType) {
        if (spd_output *o = current_output.load())
            o->finished(long(msg_id));
    }
    void finished(long id) {
        long seen = last_done.load();
        while (id > seen && !last_done.compare_exchange_weak(seen, id)) {
        }
    }

    SPDConnection *conn = nullptr;
    std::atomic<long> last_id{0};
    std::atomic<long> last_done{0};
};

} // namespace

std::unique_ptr<speech_output> make_speech_dispatcher_output() {
    return std::make_unique<spd_output>();
}
