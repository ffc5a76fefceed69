// kooll-shot as a user runs it: a scripted session drawn by the OpenGL flush,
// its PNG files decoded by ImageMagick and looked at, and its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixels are stored row by row, four bytes each: in a 640-wide picture (1, 1) starts at byte (640
// + 1) * 4 = 2564. A default Picture, 0 x 0 and empty, stands for a failed decode. at() does no
// bounds check, so callers assert the size first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// mkdtemp overwrites the X's in place, so the template has to be a writable array. An empty result
// means failure, and callers assert against it before building paths from it.
std::string temp_dir() {
    char path[] = "/tmp/kooll-shot-test-XXXXXX";
    return mkdtemp(path) ? path : "";
}

// Exit status of kooll-shot with these arguments; its standard output goes to
// `log`, its messages to `log`.err.
int run_shot(const std::string& args, const std::string& log) {
    // The arguments stay outside the quotes so that the shell splits them into words; callers
    // quote the paths they put inside.
    std::string command =
        std::string("'") + KOOLL_SHOT_PATH + "' " + args + " >'" + log + "' 2>'" + log + ".err'";
    // system() returns a wait status, not the exit code, so it is unpacked. The -1 for an abnormal
    // end matches no status the tests expect.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Decodes a PNG with ImageMagick, an independent reader of the format.
Picture decode(const std::string& path) {
    Picture picture;
    std::string size_command = "identify -format '%w %h' '" + path + "' 2>/dev/null";
    FILE* size = popen(size_command.c_str(), "r");
    if (!size) return picture;
    if (std::fscanf(size, "%d %d", &picture.width, &picture.height) != 2) picture.width = picture.height = 0;
    pclose(size);
    if (picture.width <= 0 || picture.height <= 0) return picture;
    // The rgba output is raw bytes without a header, which is why the size had to be asked for
    // first.
    std::string pixels_command = "convert '" + path + "' -depth 8 rgba:- 2>/dev/null";
    FILE* pixels = popen(pixels_command.c_str(), "r");
    if (!pixels) return Picture{};
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    size_t got = std::fread(picture.rgba.data(), 1, picture.rgba.size(), pixels);
    pclose(pixels);
    // A short read gives an empty picture rather than one padded with zeros; 640 x 480 needs
    // exactly 1228800 bytes.
    if (got != picture.rgba.size()) return Picture{};
    return picture;
}

// Pixel counts of one region by kind: the game's saturated colours and its white texts.
struct Counts {
    int coloured = 0;
    int white = 0;
    int total = 0;
};

// The right and bottom edges are exclusive, and the region must lie within the picture.
Counts count(const Picture& p, int x0, int y0, int x1, int y1) {
    Counts c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* t = p.at(x, y);
            int hi = std::max(t[0], std::max(t[1], t[2])), lo = std::min(t[0], std::min(t[1], t[2]));
            // Bright and far from grey: (200, 100, 40) has a spread of 160 and counts, (200, 200,
            // 200) has none and does not. White pixels spread by at most 25, so no pixel is
            // counted as both.
            if (hi >= 120 && hi - lo >= 80) c.coloured += 1;
            if (lo >= 230) c.white += 1;
            c.total += 1;
        }
    return c;
}

class KoollShot : public ::testing::Test {
protected:
    static std::string dir;
    static int status;
    static std::string output;

    // One session for the whole suite: the title after the cooldown, then a run.
    static void SetUpTestSuite() {
        dir = temp_dir();
        ASSERT_FALSE(dir.empty());
        // The ticks are asked for in descending order so that the order of the output proves
        // something. Space at 5000 falls between them, which makes 4500 the title and 9000 the
        // run.
        status = run_shot("--keys space@5000 --at 9000,4500 --out '" + dir + "'", dir + "/log");
        FILE* log = std::fopen((dir + "/log").c_str(), "r");
        char line[512];
        while (log && std::fgets(line, sizeof line, log)) output += line;
        if (log) std::fclose(log);
    }
    static void TearDownTestSuite() {
        std::system(("rm -rf '" + dir + "'").c_str());
    }
};

std::string KoollShot::dir;
// Starts at -1 so that a session that never ran cannot pass for a success.
int KoollShot::status = -1;
std::string KoollShot::output;

TEST_F(KoollShot, WritesOneFilePerAskedTickInTickOrder) {
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, dir + "/gl-004500.png\n" + dir + "/gl-009000.png\n");
}

TEST_F(KoollShot, TitleShowsTheLogoAboveAndThePromptBelow) {
    Picture title = decode(dir + "/gl-004500.png");
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    // Starting at 3 in steps of 4 visits just the alpha bytes.
    for (size_t i = 3; i < title.rgba.size(); i += 4) ASSERT_EQ(title.rgba[i], 255) << "opaque picture";
    Counts logo = count(title, 0, 80, 640, 240);
    Counts lower = count(title, 0, 320, 640, 480);
    Counts prompt = count(title, 160, 440, 480, 475);
    // The region has 640 * 160 = 102400 pixels, so more than 10240 must be coloured; the equally
    // large lower region must stay under 512.
    EXPECT_GT(logo.coloured, logo.total / 10) << "the letters' colours in the upper half";
    EXPECT_LT(lower.coloured, lower.total / 200) << "nothing coloured below the logo";
    EXPECT_GT(prompt.white, 400) << "the prompt's white text near the bottom";
    EXPECT_EQ(count(title, 0, 440, 150, 480).white, 0) << "the prompt is centred";
}

TEST_F(KoollShot, InRunFrameShowsTheBoardAllAround) {
    Picture run = decode(dir + "/gl-009000.png");
    ASSERT_EQ(run.width, 640);
    ASSERT_EQ(run.height, 480);
    // The rings go round the centre: colour in every quadrant.
    const int quadrants[4][4] = {{0, 0, 320, 240}, {320, 0, 640, 240}, {0, 240, 320, 480}, {320, 240, 640, 480}};
    for (const auto& q : quadrants) {
        Counts c = count(run, q[0], q[1], q[2], q[3]);
        // A quadrant has 76800 pixels, so more than 9600 must be coloured.
        EXPECT_GT(c.coloured, c.total / 8) << "quadrant at " << q[0] << "," << q[1];
    }
    // Each ring has its own colour: two hue sextants at least, each well filled.
    int sextants[6] = {};
    for (size_t i = 0; i < run.rgba.size(); i += 4) {
        int r = run.rgba[i], g = run.rgba[i + 1], b = run.rgba[i + 2];
        int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        // The same thresholds as in count(); they also keep the divisor below from being zero.
        if (hi < 120 || hi - lo < 80) continue;
        double h = hi == r ? (g - b) / double(hi - lo) : hi == g ? 2 + (b - r) / double(hi - lo)
                                                                 : 4 + (r - g) / double(hi - lo);
        // The hue h runs from -1 to 5, with red at 0, green at 2 and blue at 4. Adding 6 keeps the
        // index from going negative, and the extra half centres each bin on its hue: a red at -0.2
        // gives 6.3, then 6, then bin 0, together with a red at 0.2.
        sextants[(static_cast<int>(std::floor(h + 6.5)) % 6)] += 1;
    }
    int filled = 0;
    // A sextant counts as filled above 6144 pixels, so stray edge colours do not make a ring.
    for (int n : sextants) filled += n > 640 * 480 / 50;
    EXPECT_GE(filled, 2) << "rings of different colours";
    EXPECT_GT(count(run, 0, 430, 200, 470).white, 200) << "the score text at the bottom left";
    Picture title = decode(dir + "/gl-004500.png");
    EXPECT_NE(title.rgba, run.rgba);
}

TEST(KoollShotOptions, RefusesBadRequestsWithItsStatus) {
    std::string dir = temp_dir();
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"", 2},                                  // no tick asked for
        {"--at 100,,200", 2},
        {"--at 100 --size 0x480", 2},
        {"--at 100 --size 640", 2},
        {"--at 100 --keys jump@10", 2},
        {"--at 100 --fps 0", 2},
        {"--at 100 --renderer vulkan", 2},
        {"--at 2000 --keys quit@500", 1},         // the session ends before the tick
    };
    for (const Case& c : cases) {
        std::string log = dir + "/log";
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch and the
        // directory still be removed.
        EXPECT_EQ(run_shot(std::string(c.args) + " --out '" + dir + "/out'", log), c.status) << c.args;
        // access() returns non-zero when the file is absent: a session that quits at 500 must
        // leave no picture for tick 2000.
        EXPECT_NE(access((dir + "/out/gl-002000.png").c_str(), F_OK), 0) << c.args;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
