// The configuration source of the Windows hosts: the system's private-profile
// reads of ".\kooll.ini".
#pragma once

#include "host/common/host_config.h"

constexpr const char* WIN32_CONFIG_FILE = ".\\kooll.ini";

// GetPrivateProfileIntA and GetPrivateProfileStringA on WIN32_CONFIG_FILE.
extern const ConfigSource win32_config_source;
