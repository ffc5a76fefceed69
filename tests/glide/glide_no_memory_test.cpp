// The flush on a Glide whose texture memory is always full: the program ends
// with "could not alloc memory" and exit status -1, as a Glide program does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "draw/render_list.h"
#include "glide/glide_flush.h"
#include "host/host.h"

// Windows keeps the whole -1; a POSIX parent sees its low byte.
#ifdef _WIN32
constexpr int GLIDE_FAILURE_STATUS = -1;
#else
constexpr int GLIDE_FAILURE_STATUS = 255;
#endif

TEST(GlideFlushDeathTest, EndsTheProgramWhenNoTextureMemoryIsLeft) {
    RenderList list;
    std::memset(&list, 0, sizeof list);
    backend_use(&glide_backend);
    backend_set_viewport(&list, 640, 480);
    EXPECT_EXIT(backend_flush(&list), ::testing::ExitedWithCode(GLIDE_FAILURE_STATUS),
                "^could not alloc memory\n$");
}
