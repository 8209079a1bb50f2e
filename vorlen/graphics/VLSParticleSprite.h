#pragma once

// A leaf graphic that runs a particle effect from a VLSParticleHolder of the resource manager.
// The system is made stopped and emits only while its parent group is shown; the group starts
// and stops it from show() and hide(). Opacity fades the alphas of the start and end colours of
// newly emitted particles. A system counts the most particles its definition allows against the
// budget of the page on the screen (VLSPageBudget); one beyond it is not made (one log line).
//
// Property (after those of VLSGraphic): 301 particle id (index).

#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/resources/VLSPageBudget.h"

#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

class VLSCodeDictionary;
class VLSParticleHolder;

class VLSParticleSprite : public VLSGraphic {
public:
    static constexpr std::uint32_t kPropertyParticleId = 301;

    explicit VLSParticleSprite(VLSCodeDictionary* properties = nullptr);
    // Releases the system and lets go of the holder.
    ~VLSParticleSprite() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic's replica, then the particle id.
    VLSResource* replicate(VLSResource* target) override;
    // Stops the system and takes it off the stage's scheduler.
    void prepareDestruct() override;

    // Builds the system once, stopped, in the middle of the graphic's size (see the .cpp).
    engine::Node* createNode() override;
    // The graphic's initNode when not sharing (a failure is returned); then the system restarts
    // when the parent is visible and the system is active, and is stopped in every other case.
    bool initNode() override;
    // The graphic's; then both colour alphas follow the accumulated opacity; then, while the
    // parent is visible, 0 stops the system and any other value restarts an inactive one.
    void updateAccOpacity() override;

    // Restarts the system when it exists and is not active.
    void startParticleSystem();
    // Stops emitting; living particles age out.
    void stopParticleSystem();
    // The holder of the particle id, resolved and held like a sprite's image holder.
    VLSParticleHolder* getParticleHolder();

    engine::ParticleSystem* getParticleSystem() const { return m_system; }
    std::uint32_t getParticleId() const { return m_particleId; }
    void setParticleId(std::uint32_t id) { m_particleId = id; }
    float getStartAlpha() const { return m_startAlpha; }
    float getEndAlpha() const { return m_endAlpha; }

protected:
    bool parentIsVisible();

    std::uint32_t m_particleId = kNoIndex;
    engine::Ref<engine::ParticleSystem> m_system;
    VLSParticleHolder* m_particleHolder = nullptr;
    bool m_particleHolderResolved = false;
    float m_startAlpha = 0.0f;
    float m_endAlpha = 0.0f;

private:
    // Takes the system's particles of the page's budget; false (one log line) when beyond it.
    bool takePageParticles(int maxParticles);

    VLSPageBudget::Share m_pageShare;
};

} // namespace vorlen
