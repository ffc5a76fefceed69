// The WebGL 1 flush of one frame's render list (the backend_ contract of
// host/host.h), the OpenGL 1.1 flush's steps on GLES2-style shaders: clear,
// the triangles in one draw call, then the texts from one atlas laid anew each
// frame.
#include "gl/webgl_flush.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "draw/render_list.h"
#include "gl/flush_pack.h"

namespace {

// The list is in device coordinates already, as with OpenGL 1.1's identity
// matrices; texels are modulated by the vertex colour like GL_MODULATE.
const char* const triangle_vertex_source =
    "attribute vec2 position;\n"
    "attribute vec4 colour;\n"
    "varying vec4 shade;\n"
    "void main() { shade = colour; gl_Position = vec4(position, 0.0, 1.0); }\n";
// GLES2 fragment shaders have no default float precision, so without the precision line this would
// not compile.
const char* const triangle_fragment_source =
    "precision mediump float;\n"
    "varying vec4 shade;\n"
    "void main() { gl_FragColor = shade; }\n";
// The attribute names here must match the strings that link binds; a renamed one would get a slot
// of the linker's choosing and the draw would feed it nothing.
const char* const image_vertex_source =
    "attribute vec2 position;\n"
    "attribute vec4 colour;\n"
    "attribute vec2 texel;\n"
    "varying vec4 shade;\n"
    "varying vec2 place;\n"
    "void main() { shade = colour; place = texel; gl_Position = vec4(position, 0.0, 1.0); }\n";
// Atlas rows need more than mediump's 11 bits once the atlas is tall.
const char* const image_fragment_source =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D atlas;\n"
    "varying vec4 shade;\n"
    "varying vec2 place;\n"
    "void main() { gl_FragColor = shade * texture2D(atlas, place); }\n";

// Attribute slots, bound before linking so both programs share them.
constexpr GLuint POSITION = 0;
constexpr GLuint COLOUR = 1;
constexpr GLuint TEXEL = 2;

// All zeros means nothing is made. Prepare starts from that state, and forget and release return
// to it.
struct WebglFlush {
    GLuint triangles;   // programs; 0 before prepare
    GLuint images;
    GLuint buffer;      // the vertex buffer every draw streams through
    // The texts' texture, kept for the page's life: emscripten never reuses a
    // WebGL name, so one made each frame would grow its table of names.
    GLuint atlas;
    // The side limit worked out in prepare from the context's largest texture; each frame's atlas
    // is measured against it.
    int32_t atlas_limit;
};

WebglFlush webgl;

// Returns 0 when the source does not compile, with the failed shader already deleted, so the
// caller has nothing to clean up for it.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both shaders are compiled before either result is tested, so one may exist without the other.
// Any failure gives 0 and leaves no shader or program behind.
GLuint link(const char* vertex_source, const char* fragment_source, bool textured) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Slot bindings take effect at the next link, so they must come before glLinkProgram.
        glBindAttribLocation(program, POSITION, "position");
        glBindAttribLocation(program, COLOUR, "colour");
        if (textured) glBindAttribLocation(program, TEXEL, "texel");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting a shader that is still attached only marks it; it goes when its program is deleted.
    // That is why release has only programs to delete.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

// Leaves triangle_count at 0 on both paths, so the next frame's list starts empty; a negative
// count is also reset.
void draw_triangles(RenderList* list) {
    if (list->triangle_count <= 0) {
        list->triangle_count = 0;
        return;
    }
    int32_t count = 0;
    // The builder gets the list with its count still set; the reset comes after. count receives
    // the number of vertices, and the block is this function's to free.
    FlushTriangleVertex* block = backend_triangle_vertices(list, &count);
    list->triangle_count = 0;
    size_t bytes = static_cast<size_t>(count) * sizeof(FlushTriangleVertex);
    glUseProgram(webgl.triangles);
    // The data is copied into the buffer during the call, which is why the block can be freed
    // below. It replaces the previous draw's contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), block, GL_STREAM_DRAW);
    glEnableVertexAttribArray(POSITION);
    glEnableVertexAttribArray(COLOUR);
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(FlushTriangleVertex),
                          reinterpret_cast<const void*>(offsetof(FlushTriangleVertex, x)));
    // GL_TRUE scales each colour byte to 0..1, so 255 arrives in the shader as 1.0 and 51 as 0.2.
    // The last argument is a byte offset into the bound buffer, not an address.
    glVertexAttribPointer(COLOUR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FlushTriangleVertex),
                          reinterpret_cast<const void*>(offsetof(FlushTriangleVertex, rgba)));
    glDrawArrays(GL_TRIANGLES, 0, count);
    // Enabled slots belong to the context, not the program, so each draw switches off what it
    // switched on and the other program inherits none.
    glDisableVertexAttribArray(COLOUR);
    glDisableVertexAttribArray(POSITION);
    std::free(block);
}

// Handed to backend_atlas_fill as its upload step. It writes at column 0 of whichever texture is
// bound: an image 20 high at row 40 covers rows 40 to 59.
void upload_text(int32_t row, const TextImage& image) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels);
}

// The order matters: measure the atlas, bind and size the texture, then fill it, because
// upload_text can only write into storage that already exists.
void draw_images(RenderList* list) {
    const FlushAtlas atlas = backend_atlas_measure(list, webgl.atlas_limit);
    glBindTexture(GL_TEXTURE_2D, webgl.atlas);
    // A null pointer allocates storage without supplying pixels. The texture name stays the same
    // while its size follows this frame's texts.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    int32_t count = 0;
    FlushImageVertex* block = backend_atlas_fill(list, atlas, upload_text, &count);

    GLsizei vertices = count;
    // With no vertices only the draw is skipped; the block is still freed and the image count
    // still cleared.
    if (vertices > 0) {
        glUseProgram(webgl.images);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices * sizeof(FlushImageVertex)), block,
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(POSITION);
        glEnableVertexAttribArray(COLOUR);
        glEnableVertexAttribArray(TEXEL);
        glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(FlushImageVertex),
                              reinterpret_cast<const void*>(offsetof(FlushImageVertex, x)));
        glVertexAttribPointer(COLOUR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FlushImageVertex),
                              reinterpret_cast<const void*>(offsetof(FlushImageVertex, rgba)));
        glVertexAttribPointer(TEXEL, 2, GL_FLOAT, GL_FALSE, sizeof(FlushImageVertex),
                              reinterpret_cast<const void*>(offsetof(FlushImageVertex, s)));
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glDisableVertexAttribArray(TEXEL);
        glDisableVertexAttribArray(COLOUR);
        glDisableVertexAttribArray(POSITION);
    }

    std::free(block);
    list->image_count = 0;
}

// Device coordinates run from -1 to 1 across this rectangle: at width 640, x = 0 falls on pixel
// column 320. The list gets the same size, so the two must change together.
void set_viewport(RenderList* list, int width, int height) {
    glViewport(0, 0, width, height);
    list->width = width;
    list->height = height;
}

// There is no depth test, so draw order decides what covers what: texts land over triangles. The
// buffer is bound here because both draws upload to and read from the current GL_ARRAY_BUFFER.
void flush(RenderList* list) {
    glClearColor(list->clear_color[0], list->clear_color[1], list->clear_color[2],
                 list->clear_color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of what is
    // already there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, webgl.buffer);
    draw_triangles(list);
    draw_images(list);
}

}  // namespace

// Clears the record without deleting anything, so names from an earlier prepare must be released
// or forgotten first. If only one program links, release deletes it before false is returned.
bool backend_webgl_prepare() {
    webgl = WebglFlush{};
    webgl.triangles = link(triangle_vertex_source, triangle_fragment_source, false);
    webgl.images = link(image_vertex_source, image_fragment_source, true);
    if (!webgl.triangles || !webgl.images) {
        backend_webgl_release();
        return false;
    }
    // glUniform1i acts on the program in use, so this comes first. The sampler value, texture unit
    // 0, stays with the program and need not be set each frame.
    glUseProgram(webgl.images);
    glUniform1i(glGetUniformLocation(webgl.images, "atlas"), 0);
    glGenBuffers(1, &webgl.buffer);
    glGenTextures(1, &webgl.atlas);
    glBindTexture(GL_TEXTURE_2D, webgl.atlas);
    // The default minifying filter needs mipmaps, which the atlas never gets; without this it
    // would sample as black. WebGL 1 likewise requires edge clamping for sizes that are not powers
    // of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    webgl.atlas_limit = backend_atlas_side(largest);
    // Rows of text pixels are read as tightly packed. This is context state, so it has to be set
    // again on a restored context, as prepare does.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

// Makes no GL call, so it works with the context gone. A release that follows finds zeros and
// deletes nothing, which lets detach call both.
void backend_webgl_forget() {
    webgl = WebglFlush{};
}

// The zero tests let it run after a partly failed prepare, and clearing the record makes a second
// call do nothing.
void backend_webgl_release() {
    if (webgl.triangles) glDeleteProgram(webgl.triangles);
    if (webgl.images) glDeleteProgram(webgl.images);
    if (webgl.buffer) glDeleteBuffers(1, &webgl.buffer);
    if (webgl.atlas) glDeleteTextures(1, &webgl.atlas);
    webgl = WebglFlush{};
}

// The table does not include prepare or release; the WebGL device calls those at attach, restore
// and detach, and flush relies on that having been done.
const Backend webgl_backend = {"webgl", set_viewport, flush};
