// Our kooll.ini reader on the table of files that the Windows host's test reads
// through the system's own calls, plus what only a Linux file system can hold.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/common/host_config.h"
#include "host/common/profile_reader.h"
#include "host/sdl/sdl_host.h"
#include "tests/host/profile_cases.h"

namespace {

// A fresh current directory per case, as the programs read .\kooll.ini from
// there first; the config folder it would fall back on is an empty one inside.
class ConfigFolder {
public:
    ConfigFolder() {
        char pattern[] = "/tmp/kooll-profile-XXXXXX";
        folder_ = mkdtemp(pattern);
        previous_ = getcwd(nullptr, 0);
        EXPECT_EQ(chdir(folder_.c_str()), 0);
        setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    }
    ~ConfigFolder() {
        EXPECT_EQ(chdir(previous_), 0);
        free(previous_);
        std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    void write(const char* contents, size_t length) {
        FILE* file = fopen("kooll.ini", "wb");
        ASSERT_NE(file, nullptr);
        fwrite(contents, 1, length, file);
        fclose(file);
    }

private:
    std::string folder_;
    char* previous_;
};

// As host_start reads: the file chosen first, then the keys.
HostConfig read_config(HostConfigKeys keys) {
    host_sdl_find_config();
    return host_sdl_read_config(keys);
}

bool read_vsync() {
    host_sdl_find_config();
    return host_sdl_read_vsync();
}

void expect_defaults(const HostConfig& config) {
    expect_config(config, host_config_defaults());
}

TEST(ProfileReader, EveryFileReadsAsTheTableSays) {
    for (const ProfileCase& c : profile_cases) {
        ConfigFolder folder;
        if (c.contents) folder.write(c.contents, strlen(c.contents));
        expect_profile_case(c, read_config);
    }
}

// The commented kooll.ini that ships with the Windows zip changes nothing.
TEST(ProfileReader, TheShippedSampleHoldsTheDefaults) {
    FILE* sample = fopen(KOOLL_INI_SAMPLE, "rb");
    ASSERT_NE(sample, nullptr) << KOOLL_INI_SAMPLE;
    std::string contents;
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, sample)) > 0) contents.append(block, n);
    fclose(sample);
    ASSERT_NE(contents.find("[window]"), std::string::npos);
    for (const char* line_end : {"\n", "\r\n"}) {
        SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
        std::string file;
        for (char c : contents) {
            if (c == '\n') file += line_end;
            else file += c;
        }
        ConfigFolder folder;
        folder.write(file.data(), file.size());
        expect_defaults(read_config(HOST_CONFIG_ALL));
    }
}

TEST(ProfileReader, WhatIsNotARegularFileGivesTheDefaults) {
    {
        SCOPED_TRACE("directory");
        ConfigFolder folder;
        ASSERT_EQ(mkdir("kooll.ini", 0755), 0);
        expect_defaults(read_config(HOST_CONFIG_ALL));
    }
    {
        // A named pipe with no writer must not stall the start.
        SCOPED_TRACE("named pipe");
        ConfigFolder folder;
        ASSERT_EQ(mkfifo("kooll.ini", 0644), 0);
        expect_defaults(read_config(HOST_CONFIG_ALL));
    }
    {
        SCOPED_TRACE("dangling link");
        ConfigFolder folder;
        ASSERT_EQ(symlink("/nonexistent/kooll.ini", "kooll.ini"), 0);
        expect_defaults(read_config(HOST_CONFIG_ALL));
    }
}

TEST(ProfileReader, OnlyTheFirst64KiBAreRead) {
    ConfigFolder folder;
    std::string contents = "[window]\nwidth=800\n";
    while (contents.size() < PROFILE_MAX_BYTES - 12) contents += "; padding line\n";
    contents.resize(PROFILE_MAX_BYTES - 12, ' ');
    contents += "\nbpp=16\n";  // ends within the limit
    contents += "height=600\nfullscreen=1\n";  // beyond it
    folder.write(contents.data(), contents.size());
    const HostConfig config = read_config(HOST_CONFIG_ALL);
    EXPECT_EQ(config.width, 800);
    EXPECT_EQ(config.bpp, 16);
    EXPECT_EQ(config.height, 480);
    EXPECT_FALSE(config.fullscreen);
}

TEST(ProfileReader, StringsAreCutToTheBuffer) {
    const char file[] = "[window]\nname=abcdef\nquoted=\"abcdef\"\nbare\n";
    ProfileText text;
    profile_from_bytes(reinterpret_cast<const uint8_t*>(file), sizeof file - 1, &text);
    struct Case {
        const char* key;
        unsigned size;
        const char* want;
    };
    const Case cases[] = {
        {"name", 32, "abcdef"}, {"name", 7, "abcdef"}, {"name", 4, "abc"},
        {"name", 1, ""},        {"quoted", 32, "abcdef"}, {"bare", 32, "fallback"},
        {"missing", 5, "fall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.size));
        char buffer[40];
        memset(buffer, '#', sizeof buffer);
        const unsigned n = profile_string(&text, "window", c.key, "fallback", buffer, c.size);
        EXPECT_STREQ(buffer, c.want);
        EXPECT_EQ(n, strlen(c.want));
        EXPECT_EQ(buffer[c.size], '#');  // nothing written past the buffer
    }
    char untouched = '#';
    EXPECT_EQ(profile_string(&text, "window", "name", "x", &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    profile_close(&text);
}

}  // namespace

// The Linux programs' vsync: on unless the key reads as a flag that is not set,
// so a missing key, file or section leaves the frames paced.
TEST(ProfileReader, VsyncIsOnUnlessTurnedOff) {
    const struct {
        const char* file;
        bool on;
    } cases[] = {
        {nullptr, true},
        {"[window]\nwidth=800\n", true},
        {"[other]\nvsync=0\n", true},
        {"[window]\nvsync=1\n", true},
        {"[window]\nvsync=TRUE\n", true},
        {"[window]\nvsync=0\n", false},
        {"[window]\nvsync=false\n", false},
        {"[window]\nvsync=\n", false},
        // As on Windows, a comment after the value is part of it.
        {"[window]\nvsync=1   ; paced\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no kooll.ini)");
        ConfigFolder folder;
        if (c.file) folder.write(c.file, strlen(c.file));
        EXPECT_EQ(read_vsync(), c.on);
    }
}
