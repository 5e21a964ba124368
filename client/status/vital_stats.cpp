#include "status/vital_stats.h"

#include <climits>
#include <utility>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

const char *const no_enemy = "(no enemy)";

} // namespace

bool read_int_field(const char **p, int *value) {
    const char *s = *p;
    if (!s)
        return false;
    while (is_blank(*s))
        s++;
    if (!*s)
        return false;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v <= INT_MAX) // beyond that only the sign matters
            v = v * 10 + (*s - '0');
        s++;
    }
    if (negative)
        v = -v;
    *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
    while (*s && !is_blank(*s)) // the rest of a field like "12abc"
        s++;
    *p = s;
    return true;
}

void vital_stats::reset() {
    hp = mana = move = -1;
    hp_max = mana_max = move_max = 1;
    enemy_percent = -1;
    enemy_name = no_enemy;
    for (int &v : xp)
        v = 0;
}

status_update vital_stats::display_hp(const char *payload) {
    status_update out;
    if (!payload)
        return out;
    int *const fields[6] = {&hp, &hp_max, &mana, &mana_max, &move, &move_max};
    bool changed = false;
    const char *p = payload;
    for (int i = 0; i < 6; i++) {
        int v = 0;
        // The first field is read even when missing (as 0); a message that
        // ends early keeps what it carried so far, without a repaint.
        if (!read_int_field(&p, &v) && i > 0)
            return out;
        changed |= *fields[i] != v;
        *fields[i] = v;
    }
    out.repaint = changed;
    return out;
}

status_update vital_stats::display_enemy_hp(const char *payload, const status_options &options) {
    status_update out;
    if (!payload || !*payload) {
        enemy_percent = -1;
        enemy_name = no_enemy;
        if (options.enemy_bar)
            out.refresh = true;
        else
            enemy_bar_enabled = 0;
        return out;
    }
    const char *p = payload;
    int percent = 0;
    read_int_field(&p, &percent); // blanks only read as 0, like a field without digits
    const int old_percent = enemy_percent;
    enemy_percent = percent;
    while (is_blank(*p))
        p++;
    if (!*p)
        return out; // a percentage without a name only stores it
    std::string name(p);
    if (name.size() > max_enemy_name)
        name.resize(max_enemy_name);
    if (name != enemy_name) {
        enemy_name = std::move(name);
        out.refresh = true;
    } else if (percent != old_percent) {
        out.refresh = true;
    }
    out.set_visibility = true;
    out.visible = options.any();
    return out;
}

status_update vital_stats::display_xp_percentages(const char *payload) {
    status_update out;
    const char *p = payload;
    bool changed = false;
    for (int &slot : xp) {
        int v = 0;
        if (p && !read_int_field(&p, &v))
            p = nullptr; // every later slot is 0 as well
        changed |= slot != v;
        slot = v;
    }
    // Largest first; eight values need nothing cleverer.
    for (int i = 0; i < xp_slots; i++)
        for (int j = i + 1; j < xp_slots; j++)
            if (xp[j] > xp[i]) {
                const int t = xp[i];
                xp[i] = xp[j];
                xp[j] = t;
            }
    out.repaint = changed && exp_display_enabled;
    return out;
}
