// KeyboardEvent.key names to the virtual-key codes every host maps to the
// game's slots. Key names, not codes: Q is the key that types q, as on Windows.
#include <cstring>

#include "host/common/host_keys.h"
#include "host/web/web_host.h"

unsigned host_web_virtual_key(const char* key) {
    struct Name {
        const char* key;
        unsigned virtual_key;
    };
    // The short names are older browsers' spellings of the same keys.
    static const Name names[] = {
        {" ", HOST_VK_SPACE},        {"Spacebar", HOST_VK_SPACE}, {"ArrowUp", HOST_VK_UP},
        {"Up", HOST_VK_UP},          {"ArrowDown", HOST_VK_DOWN}, {"Down", HOST_VK_DOWN},
        {"Escape", HOST_VK_ESCAPE},  {"Esc", HOST_VK_ESCAPE},     {"q", HOST_VK_Q},
        {"Q", HOST_VK_Q},
    };
    if (!key) return 0;
    for (const Name& name : names)
        if (std::strcmp(key, name.key) == 0) return name.virtual_key;
    return 0;
}
