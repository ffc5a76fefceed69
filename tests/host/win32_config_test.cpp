// The configuration rules over the system's own GetPrivateProfile* reads of
// .\kooll.ini, on every file of the shared table.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/common/host_config.h"
#include "host/win32/win32_config.h"
#include "tests/host/profile_cases.h"

namespace {

// A fresh folder per case, so no cached copy of an earlier kooll.ini is read.
class ConfigFolder {
public:
    explicit ConfigFolder(const ProfileCase& c) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial;
        folder_ = std::string(temp) + "kooll-config-" + std::to_string(GetCurrentProcessId()) +
                  "-" + std::to_string(++serial);
        CreateDirectoryA(folder_.c_str(), NULL);
        GetCurrentDirectoryA(MAX_PATH, previous_);
        SetCurrentDirectoryA(folder_.c_str());
        if (c.contents) {
            FILE* file = fopen("kooll.ini", "wb");
            fwrite(c.contents, 1, strlen(c.contents), file);
            fclose(file);
        }
    }
    ~ConfigFolder() {
        DeleteFileA("kooll.ini");
        SetCurrentDirectoryA(previous_);
        RemoveDirectoryA(folder_.c_str());
    }

private:
    std::string folder_;
    char previous_[MAX_PATH];
};

HostConfig read_through_the_system(HostConfigKeys keys) {
    return host_config_read(&win32_config_source, keys);
}

TEST(Win32Config, EveryFileReadsAsTheTableSays) {
    for (const ProfileCase& c : profile_cases) {
        ConfigFolder folder(c);
        expect_profile_case(c, read_through_the_system);
    }
}

}  // namespace
