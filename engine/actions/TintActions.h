#pragma once

// Colour tint changes of a node (through setColor), each channel as a fade:
//   TintTo: c0 + (c − c0)·t per channel, held to 0..255 and truncated. No reverse.
//   TintBy: c0 + delta·t per channel (deltas may be negative), held to 0..255 and truncated;
//     the reverse tints by −delta.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace vorlen::engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    virtual bool initWithDuration(float duration, const Color3B& color);

    const Color3B& getTargetColor() const { return m_toColor; }

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    using ActionInterval::initWithDuration;
    Color3B m_toColor;
    Color3B m_fromColor;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                          std::int16_t deltaBlue);
    virtual bool initWithDuration(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                                  std::int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    std::int16_t m_deltaRed = 0;
    std::int16_t m_deltaGreen = 0;
    std::int16_t m_deltaBlue = 0;
    Color3B m_fromColor;
};

} // namespace vorlen::engine
