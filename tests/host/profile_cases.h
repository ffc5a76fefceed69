// kooll.ini files and the values the programs take from them, as the system's
// private-profile reads give them (checked against GetPrivateProfile* under
// Wine), and the check of one reader on them. Shared by the Windows host's test
// and the Linux reader's test.
#pragma once

#include <gtest/gtest.h>

#include "host/common/host_config.h"

struct ProfileCase {
    const char* name;
    const char* contents;   // the file's bytes; null: there is no kooll.ini at all
    int width;
    int height;
    int bpp;
    int depth;
    int stencil;
    bool fullscreen;
    bool log;
};

inline const ProfileCase profile_cases[] = {
    // name, contents, width, height, bpp, depth, stencil, fullscreen, log
    {"no file", nullptr, 640, 480, 32, 24, 8, false, false},
    {"empty file", "", 640, 480, 32, 24, 8, false, false},
    {"empty section", "[window]\n", 640, 480, 32, 24, 8, false, false},
    {"every key",
     "[window]\nwidth=800\nheight=600\nbpp=16\ndepth=16\nstencil=0\nfullscreen=1\nlog=1\n",
     800, 600, 16, 16, 0, true, true},
    {"width only", "[window]\nwidth=1024\n", 1024, 480, 32, 24, 8, false, false},
    {"height only", "[window]\nheight=768\n", 640, 768, 32, 24, 8, false, false},
    {"bpp only", "[window]\nbpp=16\n", 640, 480, 16, 24, 8, false, false},
    {"depth only", "[window]\ndepth=32\n", 640, 480, 32, 32, 8, false, false},
    {"stencil only", "[window]\nstencil=0\n", 640, 480, 32, 24, 0, false, false},
    {"fullscreen only", "[window]\nfullscreen=1\n", 640, 480, 32, 24, 8, true, false},
    {"log only", "[window]\nlog=1\n", 640, 480, 32, 24, 8, false, true},

    // Flags: "1", or "true" in any case.
    {"flags TRUE", "[window]\nfullscreen=TRUE\nlog=TRUE\n", 640, 480, 32, 24, 8, true, true},
    {"flags True", "[window]\nfullscreen=True\nlog=True\n", 640, 480, 32, 24, 8, true, true},
    {"flags tRuE", "[window]\nfullscreen=tRuE\nlog=true\n", 640, 480, 32, 24, 8, true, true},
    {"flags yes", "[window]\nfullscreen=yes\nlog=yes\n", 640, 480, 32, 24, 8, false, false},
    {"flags on", "[window]\nfullscreen=on\nlog=on\n", 640, 480, 32, 24, 8, false, false},
    {"flags 2", "[window]\nfullscreen=2\nlog=2\n", 640, 480, 32, 24, 8, false, false},
    {"flags 0 and false", "[window]\nfullscreen=0\nlog=false\n", 640, 480, 32, 24, 8, false, false},
    {"flags empty", "[window]\nfullscreen=\nlog=\n", 640, 480, 32, 24, 8, false, false},
    {"flags 01 and 11", "[window]\nfullscreen=01\nlog=11\n", 640, 480, 32, 24, 8, false, false},
    {"flags with spaces", "[window]\nfullscreen =  1  \nlog\t=\ttrue\t\n", 640, 480, 32, 24, 8,
     true, true},
    {"flags quoted", "[window]\nfullscreen=\"1\"\nlog='true'\n", 640, 480, 32, 24, 8, true, true},
    {"flags with comment", "[window]\nfullscreen=1 ; on\nlog=true;\n", 640, 480, 32, 24, 8, false,
     false},
    {"flag past 31 characters", "[window]\nfullscreen=true                            x\n", 640,
     480, 32, 24, 8, false, false},

    // Numbers: the leading integer, as the system parses it.
    {"numbers with spaces", "[window]\nwidth =  800  \nheight\t=\t600\t\n", 800, 600, 32, 24, 8,
     false, false},
    {"numbers with signs", "[window]\nwidth=+800\nheight=-600\nbpp=- 5\n", 800, -600, 0, 24, 8,
     false, false},
    {"numbers with junk", "[window]\nwidth=800px\nheight=x600\nbpp=16.5\ndepth=1e3\n", 800, 0,
     16, 1, 8, false, false},
    {"numbers empty", "[window]\nwidth=\nheight= \n", 640, 480, 32, 24, 8, false, false},
    {"numbers hex and octal", "[window]\nwidth=0x100\nheight=010\nbpp=0b11\n", 256, 10, 3, 24, 8,
     false, false},
    {"numbers too large", "[window]\nwidth=4294967297\nheight=2147483648\n", 1, -2147483647 - 1,
     32, 24, 8, false, false},
    {"numbers quoted", "[window]\nwidth=\"800\"\n", 800, 480, 32, 24, 8, false, false},

    // File structure.
    {"section in capitals", "[WINDOW]\nwidth=800\n", 800, 480, 32, 24, 8, false, false},
    {"section in mixed case", "[Window]\nfullscreen=1\n", 640, 480, 32, 24, 8, true, false},
    {"section with spaces", "[ window ]\nwidth=800\n", 800, 480, 32, 24, 8, false, false},
    {"keys in capitals", "[window]\nWIDTH=800\nFullScreen=1\n", 800, 480, 32, 24, 8, true, false},
    {"duplicate keys", "[window]\nwidth=800\nwidth=1024\n", 800, 480, 32, 24, 8, false, false},
    // Only the first section of the name is looked at.
    {"duplicate sections", "[window]\nwidth=800\n[window]\nwidth=1024\nheight=600\n", 800, 480,
     32, 24, 8, false, false},
    {"keys outside the section", "width=800\n[window]\nheight=600\n", 640, 600, 32, 24, 8, false,
     false},
    {"other sections", "[other]\nwidth=800\n[window]\nheight=600\n[more]\nbpp=8\n", 640, 600, 32,
     24, 8, false, false},
    {"comments", "; width=800\n[window]\n;height=600\n  ; bpp=16\n# depth=16\nstencil=0\n", 640,
     480, 32, 24, 0, false, false},
    {"number with comment", "[window]\nwidth=800 ; wide\n", 800, 480, 32, 24, 8, false, false},
    {"CRLF line ends",
     "[window]\r\nwidth=800\r\nheight=600\r\nfullscreen=true\r\nlog=1\r\n", 800, 600, 32, 24, 8,
     true, true},
    {"no final line end", "[window]\nwidth=800\nlog=1", 800, 480, 32, 24, 8, false, true},
    {"indented lines", "  [window]\n\twidth=800\n  log = 1\n", 800, 480, 32, 24, 8, false, true},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF[window]\nwidth=800\n", 800, 480, 32, 24, 8, false,
     false},
    {"line without equals", "[window]\nwidth\nheight=600\n", 640, 600, 32, 24, 8, false, false},
};

// Every key of a configuration as expected.
inline void expect_config(const HostConfig& got, const HostConfig& want) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.bpp, want.bpp);
    EXPECT_EQ(got.depth, want.depth);
    EXPECT_EQ(got.stencil, want.stencil);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
    EXPECT_EQ(got.log, want.log);
}

// What `read` gives for the case whose kooll.ini is in the current directory.
inline void expect_profile_case(const ProfileCase& c, HostConfig (*read)(HostConfigKeys keys)) {
    SCOPED_TRACE(c.name);
    {
        SCOPED_TRACE("every key");
        expect_config(read(HOST_CONFIG_ALL), {c.width, c.height, c.bpp, c.depth, c.stencil, c.fullscreen, c.log});
    }
    // The Glide program sees the same size and flag and nothing else.
    SCOPED_TRACE("the window keys only");
    expect_config(read(HOST_CONFIG_WINDOW_ONLY), {c.width, c.height, HOST_DEFAULT_BPP, HOST_DEFAULT_DEPTH,
                                                  HOST_DEFAULT_STENCIL, c.fullscreen, false});
}
