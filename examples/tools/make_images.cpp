// Draws the pictures of the example book into a project folder: backgrounds, a sun, a cloud,
// the page-turn buttons and a sprite sheet of four stars with its frame list; and writes its two
// sounds, a music and a button's effect, as plain tones. Every picture and sound is computed from
// its coordinates alone, so the files are the same on every build.
//
//   make_images DIR [DEVICE]     writes NAME_DEVICE.png (and the sheet's .plist), theme.wav and
//                                ding.wav into DIR; DEVICE defaults to "ipad", the book's device

#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using vorlen::engine::Image;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1; // straight colour, 0..1
};

Rgba mix(const Rgba& p, const Rgba& q, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

// Paints src over dst (straight alpha both).
Rgba over(const Rgba& dst, const Rgba& src) {
    const double a = src.a + dst.a * (1 - src.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto channel = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
}

// Coverage of an edge at signed distance d (negative inside), one pixel of antialiasing.
double inside(double d) {
    return std::clamp(0.5 - d, 0.0, 1.0);
}

Rgba rgb(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

using Painter = std::function<Rgba(double x, double y)>; // pixel centre, y from the top

bool writePicture(const std::string& path, int width, int height, const Painter& paint) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = paint(x + 0.5, y + 0.5);
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            const std::uint8_t a = byte(c.a);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = vorlen::engine::premultiplySample(byte(c.r), a);
            p[1] = vorlen::engine::premultiplySample(byte(c.g), a);
            p[2] = vorlen::engine::premultiplySample(byte(c.b), a);
            p[3] = a;
        }
    }
    std::string error;
    if (!Image::writePngFile(path, pixels.data(), width, height, 0, {9, true}, &error)) {
        // The engine's message names the file already.
        std::fprintf(stderr, "make_images: %s\n", error.c_str());
        return false;
    }
    return true;
}

constexpr double kPi = 3.14159265358979323846;

// A five-pointed star of outer radius r around (cx, cy): signed distance, roughly.
double starDistance(double x, double y, double cx, double cy, double r) {
    const double dx = x - cx, dy = cy - y;
    const double angle = std::atan2(dx, dy); // 0 points up
    const double sector = 2 * kPi / 5;
    double a = std::fmod(angle + 2 * kPi, sector) - sector / 2; // -36..36 degrees
    const double dist = std::hypot(dx, dy);
    // The edge runs from the tip (radius r, a = 0) to the notch (radius 0.45 r, a = 36°).
    const double t = std::fabs(a) / (sector / 2);
    const double edge = r * (1 - t) + 0.45 * r * t;
    return dist - edge;
}

// Backgrounds are 1024 × 768, the book's page size.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

Rgba sky(double x, double y) {
    (void)x;
    return mix(rgb(40, 90, 200), rgb(170, 215, 255), y / kPageHeight);
}

Rgba meadow(double x, double y) {
    const double hill = 500 + 40 * std::sin(x / 140.0) + 25 * std::sin(x / 57.0 + 1.3);
    const Rgba air = mix(rgb(110, 180, 250), rgb(220, 240, 255), y / hill);
    const Rgba grass = mix(rgb(70, 170, 60), rgb(30, 110, 40), (y - hill) / (kPageHeight - hill));
    return over(air, {grass.r, grass.g, grass.b, inside(hill - y)});
}

Rgba sunset(double x, double y) {
    constexpr double kHorizon = 520;
    const Rgba air = mix(rgb(70, 40, 120), rgb(250, 140, 60), y / kHorizon);
    const double wave = 3 * std::sin(x / 23.0 + y / 9.0);
    const Rgba sea = mix(rgb(90, 50, 110), rgb(20, 20, 60), (y - kHorizon) / 248.0);
    Rgba c = over(air, {sea.r, sea.g, sea.b, inside(kHorizon + wave - y)});
    // The sun's glint on the water narrows toward the viewer.
    if (y > kHorizon + 4 && std::fabs(x - 512) < 60 - (y - kHorizon) / 6)
        c = over(c, rgb(255, 190, 110, 0.5));
    return c;
}

// 160 × 160: a disc with eight rays, so a turn shows.
Rgba sun(double x, double y) {
    const double dx = x - 80, dy = y - 80;
    const double d = std::hypot(dx, dy);
    const double ray = std::cos(std::atan2(dy, dx) * 8);
    Rgba c = rgb(255, 200, 40, ray > 0.6 ? inside(d - 78) : 0);
    c = over(c, rgb(255, 230, 80, inside(d - 50)));
    // A darker ring just inside the disc's edge.
    c = over(c, rgb(255, 170, 30, inside(d - 50) * inside(std::fabs(d - 46) - 2)));
    return c;
}

// 240 × 120: three overlapping white ellipses.
Rgba cloud(double x, double y) {
    const double blobs[][3] = {{70, 72, 44}, {125, 55, 55}, {180, 75, 40}};
    double cover = 0;
    for (const auto& b : blobs)
        cover = std::max(cover, inside(std::hypot(x - b[0], (y - b[1]) * 1.15) - b[2]));
    return rgb(255, 255, 255, cover * 0.95);
}

// 200 × 80: a rounded button with an arrow pointing right (or left when mirrored).
Rgba button(double x, double y, const Rgba& face, bool pointsLeft) {
    const double hx = 100, hy = 40, radius = 30;
    const double qx = std::max(std::fabs(x - hx) - (hx - radius - 2), 0.0);
    const double qy = std::max(std::fabs(y - hy) - (hy - radius - 2), 0.0);
    const double d = std::hypot(qx, qy) - radius;
    Rgba c = rgb(30, 30, 40, inside(d - 2));
    c = over(c, {face.r, face.g, face.b, inside(d + 2)});
    // Arrow: a shaft and a head.
    const double ax = pointsLeft ? 200 - x : x;
    const bool shaft = ax > 50 && ax < 120 && std::fabs(y - hy) < 8;
    const bool head = ax >= 110 && ax < 150 && std::fabs(y - hy) < (150 - ax) * 0.75;
    if (shaft || head)
        c = over(c, rgb(255, 255, 255));
    return c;
}

// The sprite sheet: four 64 × 64 stars side by side, in four colours.
constexpr int kStarSize = 64;
const Rgba kStarColours[] = {rgb(255, 220, 40), rgb(255, 90, 90), rgb(90, 200, 255),
                             rgb(190, 120, 255)};

Rgba stars(double x, double y) {
    const int frame = static_cast<int>(x) / kStarSize;
    const double cx = frame * kStarSize + kStarSize / 2.0;
    const Rgba& colour = kStarColours[frame];
    return {colour.r, colour.g, colour.b, inside(starDistance(x, y, cx, 34, 30))};
}

bool writeStarList(const std::string& path, const std::string& textureName) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "  <key>frames</key>\n  <dict>\n";
    for (int i = 0; i < 4; ++i) {
        out << "    <key>star" << i << ".png</key>\n    <dict><key>frame</key><string>{{"
            << i * kStarSize << ",0},{" << kStarSize << "," << kStarSize << "}}</string></dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
           "    <key>format</key><integer>2</integer>\n"
           "    <key>textureFileName</key><string>"
        << textureName << "</string>\n  </dict>\n</dict>\n</plist>\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_images: %s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

// A mono 22.05 kHz 16-bit WAV: a tone of that frequency and length, faded in and out.
bool writeTone(const std::string& path, double frequency, double seconds) {
    constexpr int kRate = 22050;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) {
        std::fprintf(stderr, "make_images: %s: cannot write: %s\n", path.c_str(),
                     sf_strerror(nullptr));
        return false;
    }
    const auto count = static_cast<std::size_t>(seconds * kRate);
    std::vector<short> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
        samples[i] = static_cast<short>(
            std::lround(8000.0 * fade * std::sin(2.0 * 3.14159265358979323846 * frequency * t)));
    }
    const sf_count_t written = sf_write_short(out, samples.data(), static_cast<sf_count_t>(count));
    sf_close(out);
    if (written != static_cast<sf_count_t>(count)) {
        std::fprintf(stderr, "make_images: %s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

// A small text file (the placeholder of a medium the desktop host does not decode).
bool writeText(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "make_images: %s: cannot write\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_images DIR [DEVICE]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string device = argc == 3 ? argv[2] : "ipad";
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "make_images: %s: not a directory\n", dir.c_str());
        return 1;
    }
    const auto file = [&](const std::string& name, const char* extension) {
        return dir + "/" + name + "_" + device + extension;
    };

    const Rgba green = rgb(60, 160, 90), orange = rgb(230, 120, 40), violet = rgb(120, 80, 170);
    bool ok = true;
    ok &= writePicture(file("sky", ".png"), kPageWidth, kPageHeight, sky);
    ok &= writePicture(file("meadow", ".png"), kPageWidth, kPageHeight, meadow);
    ok &= writePicture(file("sunset", ".png"), kPageWidth, kPageHeight, sunset);
    ok &= writePicture(file("sun", ".png"), 160, 160, sun);
    ok &= writePicture(file("cloud", ".png"), 240, 120, cloud);
    ok &= writePicture(file("next", ".png"), 200, 80,
                       [&](double x, double y) { return button(x, y, green, false); });
    ok &= writePicture(file("onward", ".png"), 200, 80,
                       [&](double x, double y) { return button(x, y, orange, false); });
    ok &= writePicture(file("home", ".png"), 200, 80,
                       [&](double x, double y) { return button(x, y, violet, true); });
    ok &= writePicture(file("stars", ".png"), 4 * kStarSize, kStarSize, stars);
    ok &= writeStarList(file("stars", ".plist"), "stars_" + device + ".png");
    ok &= writeTone(dir + "/theme.wav", 220.0, 8.0);
    ok &= writeTone(dir + "/ding.wav", 880.0, 0.4);
    // The theatre page's film: the desktop host plays no video, so a short placeholder stands in.
    ok &= writeText(dir + "/film.mp4", "a placeholder film: the desktop host decodes no video\n");
    return ok ? 0 : 1;
}
