#pragma once

// Opacity changes of a node (through setOpacity). Only the node itself changes: opacity never
// cascades to children.
//   FadeTo: opacity = o0 + (o − o0)·t computed in float, held to 0..255 (an eased progress may
//     leave 0..1) and truncated toward zero, as a byte. No reverse.
//   FadeIn / FadeOut: fades to 255 / to 0; each is the other's reverse.

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace vorlen::engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    virtual bool initWithDuration(float duration, std::uint8_t opacity);

    // New target opacity, used from the next start.
    void setTargetOpacity(std::uint8_t opacity) { m_toOpacity = opacity; }
    std::uint8_t getTargetOpacity() const { return m_toOpacity; }
    std::uint8_t getStartOpacity() const { return m_fromOpacity; }

    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The byte shown at progress t between two opacities (inline: it runs for every fading
    // node in every frame).
    static std::uint8_t opacityAt(std::uint8_t from, std::uint8_t to, float t) {
        float value =
            static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        if (!(value > 0.0f))
            value = 0.0f;
        if (value > 255.0f)
            value = 255.0f;
        return static_cast<std::uint8_t>(value);
    }

protected:
    using ActionInterval::initWithDuration;
    std::uint8_t m_toOpacity = 255;
    std::uint8_t m_fromOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeTo* reverse() const override;
};

} // namespace vorlen::engine
