#pragma once

// The window of vorlen-view: an SDL window showing the engine's CPU-rendered screen, scaled
// with its aspect kept (ViewLayout) through a streaming texture, with markers where fingers
// touch. The window can be resized; the picture follows.
//
// Decisions:
//  - SDL picks its renderer (accelerated where it can, software otherwise); scaling is linear,
//    except at whole scales, where pixels are repeated (and a scale of 1 shows the screen pixel
//    for pixel, as a snapshot has it).

#include "tools/view/ViewLayout.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace vorlen::engine {
class RenderTarget;
}

namespace vorlen::tools {

class ViewWindow {
public:
    // A finger shown on the picture, in surface pixels.
    struct Marker {
        float x = 0.0f;
        float y = 0.0f;
    };

    ViewWindow() = default;
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Starts SDL's video. False with SDL's reason when there is no display.
    static bool startVideo(std::string* reason);
    static void stopVideo();

    // Opens the window at surface size times scale. False with the reason.
    bool open(const std::string& title, int surfaceWidth, int surfaceHeight, double scale,
              std::string* error);
    void setTitle(const std::string& title);
    // The picture's place in the window as it is now.
    ViewLayout getLayout() const;
    std::uint32_t getWindowId() const;
    // Shows the screen (its size is the surface size; pixels premultiplied RGBA, the screen
    // opaque) with the markers.
    void present(const engine::RenderTarget& screen, const std::vector<Marker>& markers);
    // Shows the last picture again (after an expose or a resize).
    void presentAgain();

private:
    void draw();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    std::vector<Marker> m_markers;
};

} // namespace vorlen::tools
