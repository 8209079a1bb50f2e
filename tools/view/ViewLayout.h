#pragma once

// Where the surface's picture sits in the window: scaled by the largest factor that fits the
// window with the aspect kept, centred, the rest of the window black. Maps window pixels (as the
// mouse reports them) back to surface pixels (as a device reports touches).

namespace vorlen::tools {

struct ViewLayout {
    // The picture's rectangle in window pixels, and window pixels per surface pixel.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
    int surfaceWidth = 0;
    int surfaceHeight = 0;

    // A surface and a window of at least one pixel each way (smaller sizes count as one).
    static ViewLayout fit(int surfaceWidth, int surfaceHeight, int windowWidth, int windowHeight);
    // The surface pixel under a window pixel, clamped to the surface (a drag that leaves the
    // picture goes on along its edge). Answers whether the point lies on the picture.
    bool toSurface(double windowX, double windowY, float* surfaceX, float* surfaceY) const;
    // The window pixel of a surface pixel.
    void toWindow(float surfaceX, float surfaceY, double* windowX, double* windowY) const;
};

} // namespace vorlen::tools
