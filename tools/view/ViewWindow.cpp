/*
 * Draws the player's screen into an SDL window through one streaming texture and puts finger
 * markers on top. Video is started first, then a window is opened, which makes window, renderer
 * and texture in that order; drawing does nothing until the texture exists. A new frame is copied
 * into the texture and its markers are kept, so an expose or a resize can repeat the last picture
 * without the engine. Stop video only after the window object is gone, since SDL's video shutdown
 * destroys its windows.
 */
#include "tools/view/ViewWindow.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>

namespace vorlen::tools {
namespace {

// Half the side of a finger marker, in window pixels.
constexpr int kMarkerRadius = 6;

} // namespace

// Goes against the order of creation, because the texture belongs to the renderer and the renderer
// to the window. A pointer is null when open failed before reaching it.
ViewWindow::~ViewWindow() {
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

bool ViewWindow::startVideo(std::string* reason) {
    // SDL would fall back to a window drawn nowhere: only real displays count, unless the user
    // names SDL's driver.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        std::string drivers;
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (x11 && *x11)
            drivers = "x11";
        // With both displays set the hint becomes "x11,wayland", a list SDL tries in order. An
        // empty variable counts as unset.
        if (wayland && *wayland)
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) {
            *reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        // SDL reads the hint while it starts the video subsystem, so it has to be set before that
        // call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    return true;
}

void ViewWindow::stopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure the parts already made stay in the members, and the destructor frees them.
bool ViewWindow::open(const std::string& title, int surfaceWidth, int surfaceHeight, double scale,
                      std::string* error) {
    m_surfaceWidth = surfaceWidth;
    m_surfaceHeight = surfaceHeight;
    const int width = static_cast<int>(std::lround(surfaceWidth * scale));
    const int height = static_cast<int>(std::lround(surfaceHeight * scale));
    // The tolerance absorbs rounding in the parsed number: 2.0 counts as whole, 1.5 does not.
    const bool whole = std::abs(scale - std::round(scale)) < 1e-9;
    // SDL takes the scale quality when a texture is created, so the hint comes before
    // SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, whole ? "nearest" : "linear");
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!m_window) {
        *error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // Bytes R, G, B, A in memory, as the engine's screen holds them.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  surfaceWidth, surfaceHeight);
    if (!m_texture) {
        *error = std::string("cannot make the window's picture: ") + SDL_GetError();
        return false;
    }
    // Shown once it has its renderer: SDL may make the window anew for the renderer it picks.
    SDL_ShowWindow(m_window);
    // Makes the window black until the first frame is presented.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
    return true;
}

void ViewWindow::setTitle(const std::string& title) {
    if (m_window)
        SDL_SetWindowTitle(m_window, title.c_str());
}

ViewLayout ViewWindow::getLayout() const {
    // The size of 1 by 1 stands in while there is no renderer, so the layout never divides a
    // zero-sized window.
    int width = 1, height = 1;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return ViewLayout::fit(m_surfaceWidth, m_surfaceHeight, width, height);
}

std::uint32_t ViewWindow::getWindowId() const {
    return m_window ? SDL_GetWindowID(m_window) : 0;
}

void ViewWindow::present(const engine::RenderTarget& screen, const std::vector<Marker>& markers) {
    if (!m_texture)
        return;
    // A screen of another size would not match the texture's rows, so it is not copied and the
    // earlier picture stays under the new markers. A row is four bytes a pixel: 1024 pixels make
    // 4096 bytes.
    if (screen.getWidth() == m_surfaceWidth && screen.getHeight() == m_surfaceHeight)
        SDL_UpdateTexture(m_texture, nullptr, screen.getPixels(), m_surfaceWidth * 4);
    m_markers = markers;
    draw();
}

void ViewWindow::presentAgain() {
    if (m_texture)
        draw();
}

// Needs the renderer and the texture; both callers test the texture first. The layout is asked
// anew each time, so a resize needs no other handling, and the clear paints the bars beside the
// picture.
void ViewWindow::draw() {
    const ViewLayout layout = getLayout();
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    for (const Marker& marker : m_markers) {
        double x = 0.0, y = 0.0;
        layout.toWindow(marker.x, marker.y, &x, &y);
        // A marker at x 100 covers pixels 94 to 106, 13 in all. The white frame with a black one
        // inside it shows on light and dark pictures alike.
        const SDL_Rect box{static_cast<int>(x) - kMarkerRadius, static_cast<int>(y) - kMarkerRadius,
                           2 * kMarkerRadius + 1, 2 * kMarkerRadius + 1};
        SDL_SetRenderDrawColor(m_renderer, 255, 255, 255, 255);
        SDL_RenderDrawRect(m_renderer, &box);
        const SDL_Rect inner{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderDrawRect(m_renderer, &inner);
    }
    SDL_RenderPresent(m_renderer);
}

} // namespace vorlen::tools
