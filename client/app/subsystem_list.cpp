#include "app/subsystem_list.h"

#ifdef VH_HAVE_AUTOMAP
#include "automap/automap_subsystem.h"
#endif

// A subsystem adds its header and one line below, each inside the guard of
// its folder (a developer may leave folders out of a build tree).

std::vector<std::unique_ptr<client_subsystem>> make_all_subsystems(wxWindow *parent,
                                                                   client_host &host) {
    std::vector<std::unique_ptr<client_subsystem>> list;
    (void)parent;
    (void)host;
#ifdef VH_HAVE_AUTOMAP
    list.push_back(make_automap_subsystem(parent, host));
#endif
    return list;
}
