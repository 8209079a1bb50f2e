#pragma once

// A particle system: a node that emits, moves and draws particles, built from a particle
// definition dictionary (keys and their meaning in docs/particles.md).
//
// Simulation. update(dt) runs once per frame while the system is on stage (it schedules itself on
// the director's scheduler in onEnter and unschedules in onExit); it can also be called directly.
// One update, in this order:
//  1. every living particle ages by dt; one whose remaining life is then <= 0 is removed (order
//     of the others kept); the others move (below) and change colour, size and spin by their
//     per-second deltas times dt;
//  2. while active, new particles are emitted for the active part of dt: the emission counter
//     grows by rate x active time, and floor(counter) particles are emitted (as many as there is
//     room for below the maximum; the rest are dropped, so a full system does not save up a
//     burst), leaving the fraction; new particles start at age 0 and are first moved by the next
//     update;
//  3. when the definition has a duration >= 0 and the elapsed active time reaches it, the system
//     stops (emitted particles live on).
// Gravity emitters: velocity += (gravity + radial + tangential) x dt, then position += velocity x
// dt, where radial = unit(position) x radial acceleration and tangential = the counter-clockwise
// perpendicular of unit(position) x tangential acceleration (position relative to the node's
// origin, the emitter; a particle exactly at the origin has no radial direction).
// Radial emitters: angle += degrees per second x dt, radius += radius delta x dt, position =
// centre + radius x (cos angle, sin angle), the centre being where the particle was emitted.
// Angles are degrees counter-clockwise from +x (y up); spin is degrees clockwise, as node
// rotation.
//
// Random values come from the system's own 48-bit generator, seeded with kDefaultSeed at creation
// (setSeed reseeds), so the same definition, seed and time steps give the same particles on every
// run. "value + variance x r" uses one draw r uniform in [-1, 1) per value, drawn in a fixed
// order.
//
// Decisions:
//  - Particles live in the system's node space: moving the node moves them.
//  - Start and end colours (and every other value of the definition) apply to particles emitted
//    after they are set; emitted particles keep the colours they were born with.
//  - startSystem() makes the system active and restarts its duration; living particles stay.
//    resetSystem() also removes every particle and zeroes the emission counter. stopSystem()
//    stops emitting; living particles age out.
//  - Drawing: each particle is its texture stretched over a size x size square centred on it,
//    turned by its spin, tinted with its colour (clamped to 0..1) and drawn with the definition's
//    blending (additive or premultiplied over). The node's opacity multiplies every particle's
//    alpha; the node's colour is not used.
//  - The texture is the image file the definition names (looked up beside the definition file,
//    then through FileUtils' search paths; loaded through the texture cache) or its embedded image
//    bytes; without either, or when the picture cannot be read (logged), a soft round white
//    particle made in code.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/system/Random48.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::engine {

class Dictionary;
class Texture;

class ParticleSystem : public Node {
public:
    enum class EmitterType : std::uint8_t { Gravity, Radial };

    static constexpr long kDefaultSeed = 1;
    // The side (pixels) of the particle picture made in code, and its texture cache key.
    static constexpr int kDefaultImageSide = 32;
    static constexpr const char* kDefaultTextureKey = "<default particle>";

    // Everything a definition dictionary says, with the defaults of docs/particles.md.
    struct Definition {
        EmitterType emitterType = EmitterType::Gravity;
        int maxParticles = 100;
        // Particles per second; negative means "not given": maxParticles / life (maxParticles per
        // second when life is 0).
        float emissionRate = -1.0f;
        // Seconds of emission; negative emits until stopped.
        float duration = -1.0f;
        float life = 1.0f, lifeVariance = 0.0f;
        float angle = 90.0f, angleVariance = 0.0f;
        Vec2 positionVariance;
        // Gravity emitters.
        float speed = 0.0f, speedVariance = 0.0f;
        Vec2 gravity;
        float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
        float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;
        // Radial emitters. A negative end radius means "the start radius".
        float startRadius = 0.0f, startRadiusVariance = 0.0f;
        float endRadius = -1.0f, endRadiusVariance = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;
        // Sizes in points; a negative end size means "the start size".
        float startSize = 8.0f, startSizeVariance = 0.0f;
        float endSize = -1.0f, endSizeVariance = 0.0f;
        float startSpin = 0.0f, startSpinVariance = 0.0f;
        float endSpin = 0.0f, endSpinVariance = 0.0f;
        Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
        Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
        bool blendAdditive = false;
        std::string textureFile;
        std::vector<unsigned char> textureData;

        // The emission rate in use: emissionRate, or the default described above.
        float effectiveEmissionRate() const;
    };

    struct Particle {
        Vec2 position;
        // Gravity emitters.
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        // Radial emitters.
        Vec2 centre;
        float angle = 0.0f;
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float radiusDelta = 0.0f;
        // Both.
        Color4F color;
        Color4F colorDelta;
        float size = 0.0f;
        float sizeDelta = 0.0f;
        float spin = 0.0f;
        float spinDelta = 0.0f;
        float life = 0.0f;
        float timeToLive = 0.0f;
    };

    // Reads a definition dictionary. False on a key of the wrong type or a value out of range,
    // with "<origin>: <key>: <problem>" in *error (when given) and in the log; absent keys keep
    // their defaults.
    static bool readDefinition(const Dictionary* dictionary, Definition* out,
                               const std::string& origin, std::string* error = nullptr);

    // An autoreleased, active system for the definition; null when the dictionary is null or
    // not a valid definition. `directory` is where a texture file name is looked for first.
    static ParticleSystem* create(const Dictionary* definition, const std::string& directory = {},
                                  const std::string& origin = "particle definition",
                                  std::string* error = nullptr);
    static ParticleSystem* create(const Definition& definition, const std::string& directory = {});
    // Reads the property-list file and creates the system; textures are found beside it first.
    static ParticleSystem* createWithFile(const std::string& path, std::string* error = nullptr);

    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithDefinition(const Definition& definition, const std::string& directory);

    const Definition& getDefinition() const { return m_definition; }

    // --- Running ---------------------------------------------------------------------------------
    void startSystem();
    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_active; }
    // Reseeds the generator (the draws of later emissions change; living particles do not).
    void setSeed(long seed);

    void update(float dt);

    // --- Colours of newly emitted particles
    // --------------------------------------------------------
    const Color4F& getStartColor() const { return m_definition.startColor; }
    void setStartColor(const Color4F& color) { m_definition.startColor = color; }
    const Color4F& getEndColor() const { return m_definition.endColor; }
    void setEndColor(const Color4F& color) { m_definition.endColor = color; }

    // --- State
    // -------------------------------------------------------------------------------------
    const std::vector<Particle>& getParticles() const { return m_particles; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    // Particles emitted since creation (resets do not zero it).
    std::uint64_t getEmittedCount() const { return m_emittedCount; }
    // Active seconds since the last start.
    double getElapsed() const { return m_elapsed; }
    // The texture the particles are drawn with; setTexture replaces it (null draws nothing).
    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture);
    // True when the definition named no picture or its picture could not be loaded.
    bool usesDefaultTexture() const { return m_usesDefaultTexture; }
    // The soft round particle made in code, held by the texture cache under kDefaultTextureKey.
    static Texture* defaultTexture();

    // --- Node ------------------------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void draw(Renderer* renderer, const Affine& nodeToWorld) override;

private:
    void emitParticle();
    void updateParticle(Particle& particle, float dt) const;
    // A value plus variance times a draw in [-1, 1).
    float vary(float value, float variance);
    void loadTexture(const std::string& directory);

    Definition m_definition;
    std::vector<Particle> m_particles;
    Random48 m_random;
    bool m_active = false;
    double m_elapsed = 0.0;
    double m_emitCounter = 0.0;
    std::uint64_t m_emittedCount = 0;
    Ref<Texture> m_texture;
    bool m_usesDefaultTexture = true;
};

} // namespace vorlen::engine
