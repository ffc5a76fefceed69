// The device around the rasteriser: board query, opening, clear packing,
// buffer swaps, reading pixels back, and texture memory running out.
#include <cstring>

#include "tests/softglide/device_fixture.h"

namespace {

TEST(SoftglideBoard, QueryFillsTheWholeRecordWithOneBoard) {
    GrHwConfiguration hw;
    std::memset(&hw, 0xCD, sizeof hw);
    ASSERT_TRUE(grSstQueryHardware(&hw));
    EXPECT_EQ(hw.num_sst, 1);
    EXPECT_EQ(hw.sst[0].board.tmu_count, 1);
    EXPECT_EQ(hw.sst[0].board.tmu[0].ram_mb, 4);
    // Nothing of the caller's bytes is left behind, also in the unused boards.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&hw);
    for (size_t i = 0; i < sizeof hw; ++i) ASSERT_NE(bytes[i], 0xCD) << i;
    EXPECT_FALSE(grSstQueryHardware(nullptr));
}

TEST(SoftglideBoard, OpensOnlyTheOneModeItHas) {
    skip_vsync();
    EXPECT_FALSE(grSstWinOpen(0, 7, 0, 1, 0, 2, 0)) << "before grGlideInit";
    grGlideInit();
    struct {
        const char* name;
        GrScreenResolution_t resolution;
        GrScreenRefresh_t refresh;
        GrColorFormat_t format;
        GrOriginLocation_t origin;
        int colour_buffers, aux_buffers;
    } refused[] = {
        {"800 x 600", 8, 0, 1, 0, 2, 0},     {"72 Hz", 7, 1, 1, 0, 2, 0},
        {"unknown colour format", 7, 0, 5, 0, 2, 0}, {"lower-left origin", 7, 0, 1, 1, 2, 0},
        {"three colour buffers", 7, 0, 1, 0, 3, 0},  {"a depth buffer", 7, 0, 1, 0, 2, 1},
    };
    for (const auto& m : refused) {
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(grSstWinOpen(0, m.resolution, m.refresh, m.format, m.origin, m.colour_buffers,
                                  m.aux_buffers));
    }
    grSstSelect(1);
    EXPECT_FALSE(grSstWinOpen(0, 7, 0, 1, 0, 2, 0)) << "there is no second board";
    grSstSelect(0);
    ASSERT_TRUE(grSstWinOpen(0, 7, 0, 1, 0, 2, 0));
    EXPECT_FALSE(grSstWinOpen(0, 7, 0, 1, 0, 2, 0)) << "already open";
    // A fresh device is black in both buffers.
    for (uint16_t p : read_buffer(GR_BUFFER_FRONTBUFFER)) ASSERT_EQ(p, 0);
    for (uint16_t p : read_buffer(GR_BUFFER_BACKBUFFER)) ASSERT_EQ(p, 0);
    grGlideShutdown();
    // After shutdown nothing is drawn or read, and nothing breaks.
    const GrVertex v = vertex(0, 0);
    grDrawTriangle(&v, &v, &v);
    grBufferClear(0, 0, 0);
    grBufferSwap(1);
    uint16_t p;
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 1, 1, 2, &p));
}

using SoftglideDeviceTest = SoftglideDevice;

// Truncated, as the board packs with dithering off; the dithered clear is
// among the cases of dither_test.cpp.
TEST_F(SoftglideDeviceTest, ClearPacksAbgrColoursInto565) {
    grDitherMode(GR_DITHER_DISABLE);
    const struct {
        GrColor_t color;
        uint16_t pixel;
    } cases[] = {
        {0xFF0000FFu, 0xF800},  // red in the low byte
        {0xFF00FF00u, 0x07E0},
        {0xFFFF0000u, 0x001F},  // blue in bits 16..23
        {0x00FFFFFFu, 0xFFFF},  // alpha plays no part
        {0xFF000000u, 0x0000},
        {0x80402010u, pack565(0x10 >> 3, 0x20 >> 2, 0x40 >> 3)},
        {0xFF070307u, 0x0000},  // bits below the 565 precision drop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.color);
        grBufferClear(c.color, 0, 0xFFFF);
        for (uint16_t p : read_buffer()) ASSERT_EQ(p, c.pixel);
    }
}

TEST(SoftglideArgb, ClearReadsArgbColoursWhenOpenedSo) {
    skip_vsync();
    grGlideInit();
    ASSERT_TRUE(grSstWinOpen(0, 7, 0, GR_COLORFORMAT_ARGB, 0, 2, 0));
    grBufferClear(0xFFFF0000u, 0, 0xFFFF);
    EXPECT_EQ(read_buffer()[0], 0xF800);
    grGlideShutdown();
}

TEST_F(SoftglideDeviceTest, SwapShowsTheBackBufferAndHandsBackTheOldFront) {
    grBufferClear(0xFF0000FFu, 0, 0);  // red
    grBufferSwap(1);
    EXPECT_EQ(grBufferNumPending(), 0);
    EXPECT_EQ(read_buffer(GR_BUFFER_FRONTBUFFER)[0], 0xF800);
    EXPECT_EQ(read_buffer(GR_BUFFER_BACKBUFFER)[0], 0x0000) << "the black of the fixture";
    grBufferClear(0xFFFF0000u, 0, 0);  // blue
    grBufferSwap(1);
    EXPECT_EQ(read_buffer(GR_BUFFER_FRONTBUFFER)[0], 0x001F);
    EXPECT_EQ(read_buffer(GR_BUFFER_BACKBUFFER)[0], 0xF800);
    // Drawing goes to the back buffer only.
    draw(vertex(0, 0), vertex(10, 0), vertex(0, 10));
    EXPECT_EQ(read_buffer(GR_BUFFER_BACKBUFFER)[0], 0xFFFF);
    EXPECT_EQ(read_buffer(GR_BUFFER_FRONTBUFFER)[0], 0x001F);
}

TEST_F(SoftglideDeviceTest, ReadRegionCopiesRowsAtTheStrideAndRefusesBlocksOffScreen) {
    // Upper right of the diagonal, which is a left edge and so drawn.
    draw(vertex(600, 440), vertex(640, 440), vertex(640, 480));
    uint16_t block[4 * 8];
    std::memset(block, 0xAB, sizeof block);
    // 3 x 4 pixels at (637, 476) into rows of 8 pixels: columns 3..7 stay untouched.
    ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 637, 476, 3, 4, 16, block));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int x = 637 + col, y = 476 + row;
            const bool inside = x - 600 >= y - 440;
            EXPECT_EQ(block[row * 8 + col], inside ? 0xFFFF : 0x0000) << x << "," << y;
        }
        for (int col = 3; col < 8; ++col) EXPECT_EQ(block[row * 8 + col], 0xABAB);
    }
    const struct {
        FxU32 x, y, w, h;
    } off[] = {{639, 0, 2, 1}, {0, 479, 1, 2}, {641, 0, 0, 0}, {0xFFFFFFFFu, 0, 2, 1}, {1, 1, 0xFFFFFFFFu, 1}};
    for (const auto& o : off)
        EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, o.x, o.y, o.w, o.h, 4096, block));
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 4, 2, 6, block)) << "rows overlap";
    EXPECT_FALSE(grLfbReadRegion(2, 0, 0, 1, 1, 2, block)) << "there is no auxiliary buffer";
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 1, 1, 2, nullptr));
}

// 4 MB of texture memory hold 32 atlases of 131,072 bytes.
TEST_F(SoftglideDeviceTest, TextureMemoryRunsOutAndResetFreesIt) {
    auto atlas = []() {
        return guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, GR_TEXFMT_ARGB_1555,
                                   GR_MIPMAP_DISABLE, GR_LOD_256, GR_LOD_256, GR_ASPECT_1x1,
                                   GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP,
                                   GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED,
                                   0.0f, FXFALSE);
    };
    for (int round = 0; round < 2; ++round) {
        guTexMemReset();
        std::vector<GrMipMapId_t> ids;
        for (int i = 0; i < 32; ++i) {
            ids.push_back(atlas());
            ASSERT_NE(ids.back(), GR_NULL_MIPMAP_HANDLE) << i;
            for (size_t j = 0; j + 1 < ids.size(); ++j) ASSERT_NE(ids[j], ids.back());
        }
        EXPECT_EQ(atlas(), GR_NULL_MIPMAP_HANDLE);
        EXPECT_EQ(atlas(), GR_NULL_MIPMAP_HANDLE);
    }
    // Requests the memory cannot describe get no memory either.
    EXPECT_EQ(guTexAllocateMemory(GR_TMU0, 3, 256, 256, 0xB, 0, 0, 0, 7, 1, 1, 0, 0, 0.0f, 0),
              GR_NULL_MIPMAP_HANDLE) << "aspect 7";
    EXPECT_EQ(guTexAllocateMemory(1, 3, 256, 256, 0xB, 0, 0, 0, 3, 1, 1, 0, 0, 0.0f, 0),
              GR_NULL_MIPMAP_HANDLE) << "a second texture unit";
    EXPECT_EQ(guTexAllocateMemory(GR_TMU0, 3, 256, 256, 0xB, 1, 0, 9, 3, 1, 1, 0, 0, 0.0f, 0),
              GR_NULL_MIPMAP_HANDLE) << "level 9";
}

// A texture chosen after a reset no longer exists: it samples as zero, and a
// download to it goes nowhere.
TEST_F(SoftglideDeviceTest, StaleTextureIdsAreIgnored) {
    guTexMemReset();
    const GrMipMapId_t id = guTexAllocateMemory(GR_TMU0, 3, 256, 256, 0xB, 0, 0, 0, 3, 1, 1, 0, 0, 0.0f, 0);
    ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE);
    std::vector<uint16_t> white(256 * 256, 0xFFFF);
    guTexDownloadMipMap(id, white.data(), nullptr);
    guTexMemReset();
    guTexDownloadMipMap(id, white.data(), nullptr);
    guTexSource(id);
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
    draw(textured(0, 0, 0, 0), textured(64, 0, 64, 0), textured(0, 64, 0, 64));
    EXPECT_EQ(read_buffer()[0], 0x0000);
}

}  // namespace
