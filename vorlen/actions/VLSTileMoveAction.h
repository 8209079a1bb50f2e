#pragma once

// Scrolls every child of the target group endlessly inside a tile rect: a ticking action of
// kVLSTileMoveTickDuration seconds repeated for ever, with this action as its tick handler. At
// each tick of dt seconds it moves by the whole units of dt × speed + carry (the fraction is
// carried to the next tick) in its direction, and a child that leaves the rect on the far side
// jumps back by the rect's width or height. It never ends by itself; it stops when interrupted.
// Kind general.
//
// Decision: its engine action is the endless repeat alone, without the stop call after it, so
// that no sequence can end the repeat after its first period.
// Decision: the endless repeat is not a pausable engine action, so pausing could not reach it;
// pause and resume are kept by the action itself instead: ticks while paused move nothing and
// carry nothing, and every start begins unpaused.
//
// Properties (after those of VLSAction; the target id is 0, the container symbol, unless 201
// names another): 301 direction (integer: 0 up +y, 1 right +x, 2 down −y, 3 left −x; default 3),
// 302 speed (float, units per second, default 20), 303 tile rect (rect string, default zero).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSTickHandler.h"

#include <cstdint>

namespace vorlen {

class VLSTileMoveAction : public VLSAction, public VLSTickHandler {
public:
    static constexpr std::uint32_t kPropertyDirection = 301;
    static constexpr std::uint32_t kPropertySpeed = 302;
    static constexpr std::uint32_t kPropertyTileRect = 303;

    static constexpr std::int32_t kDirectionUp = 0;
    static constexpr std::int32_t kDirectionRight = 1;
    static constexpr std::int32_t kDirectionDown = 2;
    static constexpr std::int32_t kDirectionLeft = 3;

    explicit VLSTileMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The repeat, for ever, of a ticking action with this action as handler. Autoreleased.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;
    // The mid part alone (see the class comment). Autoreleased.
    engine::FiniteTimeAction* makeCCAction() override;
    // Unpaused, then the action's start.
    void startFunc() override;
    // The children stand still until resume (see the class comment).
    void pause() override;
    void resume() override;
    bool isPaused() const { return m_paused; }

    // Moves the children by the whole units of the elapsed seconds (see the class comment).
    void updateTick(float dt, engine::Action* tickingAction) override;
    // Nothing.
    void endTick(engine::Action* tickingAction) override;

    std::int32_t getDirection() const { return m_direction; }
    void setDirection(std::int32_t direction) { m_direction = direction; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const engine::Rect& getTileRect() const { return m_tileRect; }
    void setTileRect(const engine::Rect& rect) { m_tileRect = rect; }
    float getCarry() const { return m_carry; }

private:
    std::int32_t m_direction = kDirectionLeft;
    float m_speed = 20.0f;
    engine::Rect m_tileRect;
    float m_carry = 0.0f;
    bool m_paused = false;
};

} // namespace vorlen
