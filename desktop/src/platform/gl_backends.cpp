// The two OpenGL renderers: OpenGL 3 core through the toolkit's GL3 backend, and OpenGL 2 drawn
// straight through libGL for drivers without OpenGL 3.
#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>
#include <vector>

#include "platform/backend.hpp"
#include "platform/draw_lists.hpp"

namespace kalvor::platform {
namespace {

// The few GL calls of our own, taken from the context so that the core and the legacy context
// are served alike.
struct GlCalls {
    // The pointers are null until `load` has run, which needs a current context.
    void(APIENTRY* GenTextures)(GLsizei, GLuint*) = nullptr;
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*) = nullptr;
    void(APIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint) = nullptr;
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
    void(APIENTRY* PixelStorei)(GLenum, GLint) = nullptr;
    void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* ReadBuffer)(GLenum) = nullptr;
    void(APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* Clear)(GLbitfield) = nullptr;
    GLenum(APIENTRY* GetError)() = nullptr;
    const GLubyte*(APIENTRY* GetString)(GLenum) = nullptr;

    // Stops at the first function that is not found and leaves the later pointers null; `init`
    // then gives up, so the drawing methods must not be called after a false result.
    bool load() {
        const auto get = [](auto& slot, const char* name) {
            // `slot` is a reference to the function pointer; stripping the reference yields the
            // exact pointer type to cast to.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(SDL_GL_GetProcAddress(name));
            return slot != nullptr;
        };
        return get(GenTextures, "glGenTextures") && get(DeleteTextures, "glDeleteTextures") &&
               get(BindTexture, "glBindTexture") && get(TexParameteri, "glTexParameteri") &&
               get(TexImage2D, "glTexImage2D") && get(PixelStorei, "glPixelStorei") &&
               get(GetIntegerv, "glGetIntegerv") && get(ReadBuffer, "glReadBuffer") &&
               get(ReadPixels, "glReadPixels") && get(Viewport, "glViewport") && get(ClearColor, "glClearColor") &&
               get(Clear, "glClear") && get(GetError, "glGetError") && get(GetString, "glGetString");
    }
};

// One class serves both OpenGL versions, with `core_` choosing the toolkit backend at each step.
// The calls must come in order: `prepare` before the window is made, `init` with that window,
// `upload_fonts`, then `new_frame` and `render` for each frame, and `shutdown` while the window
// and the toolkit's context still exist.
class GlBackend : public Backend {
public:
    explicit GlBackend(bool core) : core_(core) {}
    // Names the class because virtual dispatch is not wanted in a destructor. In `run_gui` the
    // window and the toolkit context are destroyed before the backend, so the release has to come
    // from the explicit `shutdown` call; this one then finds nothing left to do.
    ~GlBackend() override { GlBackend::shutdown(); }

    std::uint32_t prepare() override {
        // SDL keeps these attributes for the whole process. The OpenGL 2 branch sets neither
        // profile nor flags, so without the reset it would inherit those of an earlier core
        // request.
        SDL_GL_ResetAttributes();
        if (core_) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        }
        // `read_back` reads the back buffer and `render` swaps it to the front, so both need two
        // buffers.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The toolkit draws flat triangles in list order and uses neither depth nor stencil.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        return SDL_WINDOW_OPENGL;
    }

    // May fail half way; the context pointer and the two ready flags record how far it came, so
    // that `shutdown` undoes just those steps.
    Error init(SDL_Window* window) override {
        window_ = window;
        context_ = SDL_GL_CreateContext(window);
        if (context_ == nullptr) return std::string("no OpenGL context: ") + SDL_GetError();
        SDL_GL_MakeCurrent(window, context_);
        // Asks for swaps in step with the display. The result is ignored, so a driver that refuses
        // does not stop the start.
        SDL_GL_SetSwapInterval(1);
        if (!gl_.load()) return std::string("the OpenGL library lacks basic functions");
        if (!ImGui_ImplSDL2_InitForOpenGL(window, context_)) return std::string("the toolkit's SDL backend failed");
        // Set at once, so that a failure of the renderer below still gets the platform part shut
        // down.
        platform_ready_ = true;
        // GLSL 1.50 is the shader language of OpenGL 3.2, the version `prepare` asks for.
        const bool ok = core_ ? ImGui_ImplOpenGL3_Init("#version 150") : ImGui_ImplOpenGL2_Init();
        if (!ok) return std::string("the toolkit's OpenGL backend failed");
        // The OpenGL 2 backend ignores a command's vertex offset; the lists it is given have none
        // (see `render`), so the toolkit may make lists of any size for it too.
        if (!core_) ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        renderer_ready_ = true;
        return std::nullopt;
    }

    Error upload_fonts() override {
        // Builds the shaders (GL3) and the font texture.
        const bool ok = core_ ? ImGui_ImplOpenGL3_CreateDeviceObjects() : ImGui_ImplOpenGL2_CreateDeviceObjects();
        if (!ok) return std::string("the OpenGL shaders or the font texture could not be made");
        return std::nullopt;
    }

    void new_frame() override {
        if (core_)
            ImGui_ImplOpenGL3_NewFrame();
        else
            ImGui_ImplOpenGL2_NewFrame();
    }

    Error render(ImDrawData* data, const float clear[4], app::RgbaImage* picture) override {
        int w = 0, h = 0;
        // Asked again for each frame, so a resize is followed. The size is in pixels, which can
        // exceed the window's size on a high-density display.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        gl_.Viewport(0, 0, w, h);
        gl_.ClearColor(clear[0], clear[1], clear[2], clear[3]);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        // The rewritten lists are held in `offset_free_` and so outlive the draw call that reads
        // them.
        if (core_)
            ImGui_ImplOpenGL3_RenderDrawData(data);
        else
            ImGui_ImplOpenGL2_RenderDrawData(without_vertex_offsets(data, offset_free_, ImGui::GetDrawListSharedData()));
        // Must come before the swap, after which the content of the back buffer is undefined. With
        // a zero width or height the picture stays as the caller passed it.
        if (picture != nullptr && w > 0 && h > 0) read_back(w, h, *picture);
        SDL_GL_SwapWindow(window_);
        // Only exhausted memory is reported as a failure; another error code is dropped and the
        // frame counts as shown.
        if (gl_.GetError() == GL_OUT_OF_MEMORY) return std::string("OpenGL ran out of memory");
        return std::nullopt;
    }

    // Expects `width` × `height` × 4 bytes in rows without padding. Gives 0 when no texture name
    // could be made, a value `free_texture` ignores.
    app::TextureId upload_texture(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
        GLuint tex = 0;
        gl_.GenTextures(1, &tex);
        if (tex == 0) return 0;
        GLint last = 0;
        // The binding is put back at the end, so an upload does not change the texture that other
        // GL code has bound.
        gl_.GetIntegerv(GL_TEXTURE_BINDING_2D, &last);
        gl_.BindTexture(GL_TEXTURE_2D, tex);
        // The default minifying filter reads mipmaps; none are uploaded here, so the texture would
        // count as incomplete.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Keeps the linear filter from blending in pixels of the opposite edge along the border.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, rgba);
        gl_.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
        return static_cast<app::TextureId>(tex);
    }

    void free_texture(app::TextureId texture) override {
        // Once `shutdown` has deleted the context there is nothing to delete the texture from.
        if (texture == 0 || context_ == nullptr) return;
        const auto tex = static_cast<GLuint>(texture);
        gl_.DeleteTextures(1, &tex);
    }

    // Goes backwards through `init`: the renderer's objects can only be freed while the context
    // lives, so the context goes last. Each step clears its own mark, which makes a second call do
    // nothing.
    void shutdown() override {
        if (renderer_ready_) {
            if (core_)
                ImGui_ImplOpenGL3_Shutdown();
            else
                ImGui_ImplOpenGL2_Shutdown();
            renderer_ready_ = false;
        }
        if (platform_ready_) {
            ImGui_ImplSDL2_Shutdown();
            platform_ready_ = false;
        }
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
    }

private:
    void read_back(int w, int h, app::RgbaImage& picture) {
        picture.width = static_cast<std::uint32_t>(w);
        picture.height = static_cast<std::uint32_t>(h);
        // The cast comes first so that the product is computed in `std::size_t` and not in `int`.
        picture.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
        gl_.ReadBuffer(GL_BACK);
        gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
        // GL counts rows from the bottom.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        std::vector<std::uint8_t> tmp(row);
        // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 and rows
        // 1 and 3 change places, and row 2 stays.
        for (int y = 0; y < h / 2; ++y) {
            std::uint8_t* a = picture.pixels.data() + static_cast<std::size_t>(y) * row;
            std::uint8_t* b = picture.pixels.data() + static_cast<std::size_t>(h - 1 - y) * row;
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
        // The window is opaque: what the drawing left in alpha is not part of the picture.
        for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    }

    bool core_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlCalls gl_;
    // Kept as a member so that the vectors' storage is reused from frame to frame.
    OffsetFreeDrawData offset_free_;
    bool platform_ready_ = false;
    bool renderer_ready_ = false;
};

}  // namespace

// Only stores the choice of version; SDL and GL are first touched in `prepare` and `init`.
std::unique_ptr<Backend> make_gl3_backend() { return std::make_unique<GlBackend>(true); }
std::unique_ptr<Backend> make_gl2_backend() { return std::make_unique<GlBackend>(false); }

}  // namespace kalvor::platform
