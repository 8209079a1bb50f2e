#pragma once

// Geometry and colour values of the engine: points (Vec2), sizes, rectangles, colour bytes and
// colour floats, and the float constants the player compares against.

#include <cfloat>
#include <cstdint>

namespace vorlen::engine {

// The largest finite float.
inline constexpr float kFloatMax = FLT_MAX;
// 2^-23 = 1.1920929e-7: the smallest float step above 1, used as "next to nothing" in times.
inline constexpr float kFloatEpsilon = FLT_EPSILON;
// 2^-52 = 2.220446049250313e-16.
inline constexpr double kDoubleEpsilon = DBL_EPSILON;

// A point or a vector: two floats.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const = default;
};

// A size: width and height, two floats.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const = default;
};

// A rectangle: an origin and a size. Sizes are expected non-negative; the edge queries below
// work on the stored origin and size as they are.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Containment with the edges included: a point on any edge or corner is inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Overlap with the edges included: rectangles that only touch intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(r.getMinX() > getMaxX() || r.getMaxX() < getMinX() || r.getMinY() > getMaxY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const = default;
};

// Colour bytes without alpha.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const = default;
};

// Four colour bytes: red, green, blue, alpha.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color4B& o) const = default;
};

// Four colour floats in 0..1: red, green, blue, alpha.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Bytes divided by 255.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

} // namespace vorlen::engine
