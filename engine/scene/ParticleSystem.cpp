/*
 * Reads a particle definition from a dictionary, then emits, moves and draws the particles it
 * describes as a scene node. A definition is read in full and checked before an emitter exists;
 * the emitter then copies it, picks an image and starts out active. While the node is on stage the
 * scheduler calls update, which ages and moves the living particles and then emits new ones, and
 * draw turns each particle into one image quad. These steps share one particle list, capped at the
 * definition's maximum, and one random generator, so a seed together with the sequence of steps
 * decides what appears.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Array.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Data.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Limits.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/NumberParser.h"
#include "engine/system/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen::engine {

namespace {

// Angles are kept in degrees in the definition and converted with this factor just before the sine
// and cosine calls.
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// --- Reading a definition ------------------------------------------------------------------------

class DefinitionReader {
public:
    // Keeps the dictionary pointer and a reference to the origin text, not copies, so both must
    // outlive the reader.
    DefinitionReader(const Dictionary* dictionary, const std::string& origin)
        : m_dictionary(dictionary), m_origin(origin) {}

    // The problem text doubles as the failure flag: once it is set, lookup finds nothing more and
    // the remaining reads do nothing. A caller can therefore make all its reads in a row and test
    // once at the end.
    bool failed() const { return !m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

    // A number: a Number, or a String that is a whole decimal number. Absent keys leave *out.
    void number(const char* key, float* out) {
        double value = 0.0;
        if (readDouble(key, &value))
            *out = static_cast<float>(value);
    }
    // The same, refused below `minimum`.
    void number(const char* key, float* out, float minimum) {
        double value = 0.0;
        if (!readDouble(key, &value))
            return;
        // A value equal to the minimum passes. The test is made on the double, before it is
        // narrowed to float.
        if (value < minimum)
            return fail(key, "must not be below " + formatNumber(minimum));
        *out = static_cast<float>(value);
    }
    void integer(const char* key, int* out, int minimum, int maximum) {
        double value = 0.0;
        if (!readDouble(key, &value))
            return;
        // The range is tested before the cast, so the cast cannot overflow an int. A fraction
        // inside the range is cut off: 2.7 is stored as 2, while -0.5 with a minimum of 0 is
        // refused.
        if (value < minimum || value > maximum)
            return fail(key,
                        "must be " + std::to_string(minimum) + " to " + std::to_string(maximum));
        *out = static_cast<int>(value);
    }
    void boolean(const char* key, bool* out) {
        const Object* value = lookup(key);
        if (!value)
            return;
        // A Number of whatever kind goes through getBool; only text has to match one of the
        // spellings below.
        if (auto* number = dynamic_cast<const Number*>(value)) {
            *out = number->getBool();
            return;
        }
        if (auto* text = dynamic_cast<const String*>(value)) {
            const std::string& s = text->getString();
            // The comparison is exact and case matters: "YES" is accepted, while "yes" and "True"
            // fall through to the failure at the end.
            if (s == "true" || s == "YES" || s == "1") {
                *out = true;
                return;
            }
            if (s == "false" || s == "NO" || s == "0") {
                *out = false;
                return;
            }
        }
        fail(key, "expected a boolean");
    }
    // An array of three or four numbers 0..1 (red, green, blue, alpha; alpha 1 when left out).
    void color(const char* key, Color4F* out) {
        const Object* value = lookup(key);
        if (!value)
            return;
        auto* array = dynamic_cast<const Array*>(value);
        if (!array || (array->count() != 3 && array->count() != 4))
            return fail(key, "expected an array of 3 or 4 numbers");
        // Channels are gathered here first, so a bad element leaves *out as it was. They are not
        // limited to 0..1 at this point; emitParticle clamps the colours after adding the
        // variance.
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < array->count(); ++i) {
            double channel = 0.0;
            if (!toDouble(array->objectAtIndex(i), &channel))
                return fail(key, "element " + std::to_string(i) + " is not a number");
            channels[i] = static_cast<float>(channel);
        }
        *out = Color4F(channels[0], channels[1], channels[2], channels[3]);
    }
    void text(const char* key, std::string* out) {
        const Object* value = lookup(key);
        if (!value)
            return;
        auto* string = dynamic_cast<const String*>(value);
        if (!string)
            return fail(key, "expected a string");
        *out = string->getString();
    }
    void data(const char* key, std::vector<unsigned char>* out) {
        const Object* value = lookup(key);
        if (!value)
            return;
        // The type must match exactly: text in place of a data value is a failure and is not
        // decoded.
        auto* bytes = dynamic_cast<const Data*>(value);
        if (!bytes)
            return fail(key, "expected data");
        *out = bytes->getBytes();
    }
    void emitterType(const char* key, ParticleSystem::EmitterType* out) {
        const Object* value = lookup(key);
        if (!value)
            return;
        if (auto* text = dynamic_cast<const String*>(value)) {
            // The word is tried first, then the number; a value that matches neither runs on to
            // the failure at the bottom.
            if (text->isEqual("gravity")) {
                *out = ParticleSystem::EmitterType::Gravity;
                return;
            }
            if (text->isEqual("radial")) {
                *out = ParticleSystem::EmitterType::Radial;
                return;
            }
        } else if (auto* number = dynamic_cast<const Number*>(value);
                   number && !number->isBoolean()) {
            // Boolean numbers were turned away by the condition above, so true is not taken for 1.
            // Only the exact values 0 and 1 count; 0.5 is refused.
            const double kind = number->getDouble();
            if (kind == 0.0 || kind == 1.0) {
                *out = kind == 0.0 ? ParticleSystem::EmitterType::Gravity
                                   : ParticleSystem::EmitterType::Radial;
                return;
            }
        }
        fail(key, "expected \"gravity\", \"radial\", 0 or 1");
    }

private:
    const Object* lookup(const char* key) const {
        // After a failure each key looks absent, which keeps the first problem as the one
        // reported.
        return failed() ? nullptr : m_dictionary->objectForKey(key);
    }

    // Converts without reporting; the caller words the problem. A non-finite Number is written to
    // *out before false is returned, so callers pass a local variable and not the final field.
    static bool toDouble(const Object* value, double* out) {
        if (auto* number = dynamic_cast<const Number*>(value)) {
            // A date is also held in a Number, but it is no sensible value for a numeric key.
            if (number->isDate())
                return false;
            *out = number->getDouble();
            return std::isfinite(*out);
        }
        if (auto* text = dynamic_cast<const String*>(value)) {
            const char* begin = text->c_str();
            const char* end = begin;
            const double parsed = NumberParser::parseDouble(begin, &end);
            // Trailing blanks are forgiven, other leftovers are not: "12 " reads as 12, "12px" is
            // refused.
            while (*end == ' ' || *end == '\t')
                ++end;
            if (end == begin || *end != '\0' || !std::isfinite(parsed))
                return false;
            *out = parsed;
            return true;
        }
        return false;
    }

    // False means either that the key is absent, which is fine and keeps the default, or that its
    // value is unusable, which is recorded through fail. Callers simply return in both cases.
    bool readDouble(const char* key, double* out) {
        const Object* value = lookup(key);
        if (!value)
            return false;
        if (!toDouble(value, out)) {
            fail(key, "expected a finite number");
            return false;
        }
        return true;
    }

    static std::string formatNumber(float value) {
        char buffer[32];
        // The %g form drops trailing zeros, so a minimum of 0.0f appears as "0" in the message.
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }

    // Builds messages such as "fire.plist: life: must not be below 0". Only the first one is kept.
    void fail(const char* key, const std::string& problem) {
        if (!failed())
            m_problem = m_origin + ": " + key + ": " + problem;
    }

    const Dictionary* m_dictionary;
    const std::string& m_origin;
    std::string m_problem;
};

// --- The particle image made in code -------------------------------------------------------------

// A white disc whose alpha falls linearly from 1 at half its radius to 0 at its edge, measured from
// pixel centres, premultiplied. Computed in integers so it is the same everywhere.
const std::vector<std::uint8_t>& defaultImage() {
    // Computed once, on first use, and kept for the life of the program, so the returned reference
    // and its data pointer stay valid.
    static const std::vector<std::uint8_t> pixels = [] {
        constexpr int side = ParticleSystem::kDefaultImageSide;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4);
        // Distances in half pixels from the centre: pixel centre (2x + 1, 2y + 1), centre (side,
        // side); squared and compared against the squared inner and outer radii.
        constexpr long outer = side;     // radius side / 2 in half pixels
        // With a side of 32, for example, outer is 32 and inner 16. A pixel at distance 24 then
        // gets 255 * (32 - 24) / (32 - 16) = 127.5, rounded to 128.
        constexpr long inner = side / 2; // half of it
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Doubling the coordinates keeps pixel centres whole: with a side of 32, x runs
                // from -31 at the left column to 31 at the right, symmetric about the centre.
                const long dx = 2L * x + 1 - side;
                const long dy = 2L * y + 1 - side;
                const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                long alpha = 0;
                if (distance <= inner)
                    alpha = 255;
                else if (distance < outer)
                    alpha = std::lround(255.0 * (outer - distance) / (outer - inner));
                std::uint8_t* p = &out[(static_cast<std::size_t>(y) * side + x) * 4];
                // White premultiplied by alpha equals alpha in each channel, so one value fills
                // all four bytes.
                p[0] = p[1] = p[2] = p[3] = static_cast<std::uint8_t>(alpha);
            }
        }
        return out;
    }();
    return pixels;
}

float clampUnit(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(clampUnit(unit) * 255.0f));
}

// Gives "fx" for "fx/fire.plist" and an empty string when there is no slash, which loadTexture
// takes as no directory to search.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

// --- Definition ----------------------------------------------------------------------------------

float ParticleSystem::Definition::effectiveEmissionRate() const {
    // A negative rate means "derive it"; readDefinition refuses negative values from a dictionary,
    // so one can only come from the field's default or from code that fills the definition itself.
    if (emissionRate >= 0.0f)
        return emissionRate;
    // Fills the whole allowance in one lifetime: 100 particles with a life of 2 seconds give 50
    // per second. With no life to divide by, the maximum itself serves as the rate per second.
    return life > 0.0f ? static_cast<float>(maxParticles) / life : static_cast<float>(maxParticles);
}

// Reads into a local definition and moves it to *out only when each key was acceptable, so a
// failure leaves *out unchanged. Absent keys keep the defaults of Definition. The error pointer
// may be null; the problem is logged either way.
bool ParticleSystem::readDefinition(const Dictionary* dictionary, Definition* out,
                                    const std::string& origin, std::string* error) {
    if (!dictionary) {
        const std::string message = origin + ": no particle definition";
        if (error)
            *error = message;
        log("%s", message.c_str());
        return false;
    }
    Definition d;
    DefinitionReader r(dictionary, origin);
    r.emitterType("emitterType", &d.emitterType);
    // The upper limit bounds the memory that initWithDefinition reserves up front and the number
    // of quads draw can issue.
    r.integer("maxParticles", &d.maxParticles, 0, static_cast<int>(kParticlesMax));
    r.number("emissionRate", &d.emissionRate, 0.0f);
    r.number("duration", &d.duration);
    r.number("life", &d.life, 0.0f);
    r.number("lifeVariance", &d.lifeVariance);
    r.number("angle", &d.angle);
    r.number("angleVariance", &d.angleVariance);
    r.number("positionVarianceX", &d.positionVariance.x);
    r.number("positionVarianceY", &d.positionVariance.y);
    r.number("speed", &d.speed);
    r.number("speedVariance", &d.speedVariance);
    r.number("gravityX", &d.gravity.x);
    r.number("gravityY", &d.gravity.y);
    r.number("radialAcceleration", &d.radialAcceleration);
    r.number("radialAccelerationVariance", &d.radialAccelerationVariance);
    r.number("tangentialAcceleration", &d.tangentialAcceleration);
    r.number("tangentialAccelerationVariance", &d.tangentialAccelerationVariance);
    r.number("startRadius", &d.startRadius);
    r.number("startRadiusVariance", &d.startRadiusVariance);
    r.number("endRadius", &d.endRadius);
    r.number("endRadiusVariance", &d.endRadiusVariance);
    r.number("rotatePerSecond", &d.rotatePerSecond);
    r.number("rotatePerSecondVariance", &d.rotatePerSecondVariance);
    r.number("startSize", &d.startSize, 0.0f);
    r.number("startSizeVariance", &d.startSizeVariance);
    r.number("endSize", &d.endSize);
    r.number("endSizeVariance", &d.endSizeVariance);
    r.number("startSpin", &d.startSpin);
    r.number("startSpinVariance", &d.startSpinVariance);
    r.number("endSpin", &d.endSpin);
    r.number("endSpinVariance", &d.endSpinVariance);
    r.color("startColor", &d.startColor);
    r.color("startColorVariance", &d.startColorVariance);
    r.color("endColor", &d.endColor);
    r.color("endColorVariance", &d.endColorVariance);
    r.boolean("blendAdditive", &d.blendAdditive);
    r.text("texture", &d.textureFile);
    r.data("textureData", &d.textureData);
    // One test covers all the reads above, since the reader stops looking anything up after its
    // first problem.
    if (r.failed()) {
        if (error)
            *error = r.problem();
        log("%s", r.problem().c_str());
        return false;
    }
    *out = std::move(d);
    return true;
}

// --- Creation ------------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const Dictionary* dictionary, const std::string& directory,
                                       const std::string& origin, std::string* error) {
    Definition definition;
    if (!readDefinition(dictionary, &definition, origin, error))
        return nullptr;
    return create(definition, directory);
}

ParticleSystem* ParticleSystem::create(const Definition& definition, const std::string& directory) {
    // The new emitter is handed to autoreleased before it is returned, so a caller who wants to
    // keep it must hold a reference, for instance by adding it to a parent.
    auto* system = new ParticleSystem();
    system->initWithDefinition(definition, directory);
    return autoreleased(system);
}

ParticleSystem* ParticleSystem::createWithFile(const std::string& path, std::string* error) {
    Dictionary* dictionary = PropertyList::readDictionaryFile(path, error);
    if (!dictionary)
        return nullptr;
    // The directory is taken from the resolved path, so that an image named in the definition is
    // looked for beside the file actually found. If nothing is resolved, the path as given is
    // used. Messages name the path as the caller wrote it.
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    return create(dictionary, directoryOf(full.empty() ? path : full), path, error);
}

ParticleSystem::ParticleSystem() {
    // Each emitter starts from the same seed and so draws the same sequence. Creation uses no
    // random numbers, so a setSeed call before the first update governs all the particles.
    m_random.srand48(kDefaultSeed);
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithDefinition(const Definition& definition,
                                        const std::string& directory) {
    // The copy must come first, because loadTexture and the running code read m_definition and not
    // the argument.
    m_definition = definition;
    m_particles.clear();
    // Room for the full number of particles is taken now, so that emission does not reallocate the
    // list during play.
    m_particles.reserve(static_cast<std::size_t>(definition.maxParticles));
    loadTexture(directory);
    resetSystem();
    return true;
}

// Embedded image data takes precedence over a file name. If that data is present but unusable, the
// file name is not tried and the round particle is used. The emitter thus still has something to
// show when its own image fails.
void ParticleSystem::loadTexture(const std::string& directory) {
    Texture* texture = nullptr;
    if (!m_definition.textureData.empty()) {
        const auto& bytes = m_definition.textureData;
        Image::Format format;
        if (!Image::detectFormat(bytes.data(), bytes.size(), &format))
            log("embedded particle image: not a PNG, JPEG or TIFF image; using the round "
                "particle");
        else if (Image* image = Image::createWithImageData(bytes.data(), bytes.size(), format,
                                                           "embedded particle image"))
            texture = Texture::createWithImage(image);
    } else if (!m_definition.textureFile.empty()) {
        const std::string& name = m_definition.textureFile;
        std::string path = name;
        // A relative name is tried beside the definition first; when no such file exists, the
        // plain name goes to the texture cache. A name starting with a slash is passed on
        // unchanged.
        if (!directory.empty() && name.front() != '/' &&
            FileUtils::shared().isFileExist(directory + "/" + name))
            path = directory + "/" + name;
        texture = TextureCache::shared().addImage(path);
        if (!texture)
            log("%s: particle image not loaded; using the round particle", name.c_str());
    }
    // Must be noted before the fallback is assigned, as the null that signals it is gone
    // afterwards.
    m_usesDefaultTexture = texture == nullptr;
    if (!texture)
        texture = defaultTexture();
    setTexture(texture);
}

// Changes only the image: m_usesDefaultTexture still tells what loadTexture chose. With a null
// texture the particles go on living, but draw shows nothing.
void ParticleSystem::setTexture(Texture* texture) {
    m_texture.reset(texture);
}

Texture* ParticleSystem::defaultTexture() {
    TextureCache& cache = TextureCache::shared();
    // The image is put in the cache under a fixed key, so emitters share one texture for as long
    // as the cache holds it, and it is made again if it was dropped.
    if (Texture* cached = cache.getTextureForKey(kDefaultTextureKey))
        return cached;
    const int side = kDefaultImageSide;
    return cache.addImage(Image::createWithPixels(defaultImage().data(), side, side),
                          kDefaultTextureKey);
}

// --- Running -------------------------------------------------------------------------------------

void ParticleSystem::startSystem() {
    // Restarts the emission clock but keeps living particles and the fraction of a particle still
    // owed; resetSystem clears those as well.
    m_active = true;
    m_elapsed = 0.0;
}

void ParticleSystem::stopSystem() {
    // Ends emission only. Particles already in the list keep moving in update until their time
    // runs out.
    m_active = false;
}

void ParticleSystem::resetSystem() {
    // Neither the random generator nor m_emittedCount is set back, so a second run differs from
    // the first unless setSeed is called again.
    m_particles.clear();
    m_emitCounter = 0.0;
    startSystem();
}

void ParticleSystem::setSeed(long seed) {
    m_random.srand48(seed);
}

// Gives a value spread evenly around the middle: 10 with a variance of 2 yields about 8 to 12. A
// number is drawn even when the variance is 0, so adding, removing or reordering calls changes the
// particles that a given seed produces.
float ParticleSystem::vary(float value, float variance) {
    const double r = m_random.drand48() * 2.0 - 1.0;
    return value + variance * static_cast<float>(r);
}

// Appends one particle without checking the maximum; update works out the free room before calling
// it.
void ParticleSystem::emitParticle() {
    const Definition& d = m_definition;
    Particle p;
    // A large variance could push the life below zero, so it is held at 0. Such a particle is
    // removed by the next update.
    p.life = std::max(0.0f, vary(d.life, d.lifeVariance));
    p.timeToLive = p.life;
    const Vec2 origin(vary(0.0f, d.positionVariance.x), vary(0.0f, d.positionVariance.y));
    const float angle = vary(d.angle, d.angleVariance) * kDegreesToRadians;
    // Per-second rates that reach the end values at the end of the particle's life.
    const float perSecond = p.life > 0.0f ? 1.0f / p.life : 0.0f;

    // The two modes fill different fields: gravity particles carry a velocity, radial ones a
    // centre, angle and radius. updateParticle branches on the same type, so the two places must
    // be changed together.
    if (d.emitterType == EmitterType::Gravity) {
        const float speed = vary(d.speed, d.speedVariance);
        p.position = origin;
        p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAcceleration = vary(d.radialAcceleration, d.radialAccelerationVariance);
        p.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    } else {
        const float startRadius = vary(d.startRadius, d.startRadiusVariance);
        // A negative end radius means "same as the start", taken after variance, so the radius
        // stays constant for that particle and radiusDelta is 0.
        const float endRadius =
            d.endRadius < 0.0f ? startRadius : vary(d.endRadius, d.endRadiusVariance);
        p.centre = origin;
        p.angle = angle;
        p.radius = startRadius;
        p.radiusDelta = (endRadius - startRadius) * perSecond;
        p.degreesPerSecond = vary(d.rotatePerSecond, d.rotatePerSecondVariance);
        p.position = origin + Vec2(std::cos(angle) * startRadius, std::sin(angle) * startRadius);
    }

    const float startSize = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // As with the radius, a negative end size keeps the particle at its own start size; otherwise
    // the result is held at 0 or above.
    const float endSize =
        d.endSize < 0.0f ? startSize : std::max(0.0f, vary(d.endSize, d.endSizeVariance));
    p.size = startSize;
    // A size going from 10 to 4 over a life of 2 seconds changes by (4 - 10) * 0.5 = -3 per
    // second.
    p.sizeDelta = (endSize - startSize) * perSecond;

    const float startSpin = vary(d.startSpin, d.startSpinVariance);
    const float endSpin = vary(d.endSpin, d.endSpinVariance);
    p.spin = startSpin;
    p.spinDelta = (endSpin - startSpin) * perSecond;

    // Both ends are clamped before the difference is taken, so the colour runs between two valid
    // values and does not overshoot during the particle's life.
    const Color4F start(clampUnit(vary(d.startColor.r, d.startColorVariance.r)),
                        clampUnit(vary(d.startColor.g, d.startColorVariance.g)),
                        clampUnit(vary(d.startColor.b, d.startColorVariance.b)),
                        clampUnit(vary(d.startColor.a, d.startColorVariance.a)));
    const Color4F end(clampUnit(vary(d.endColor.r, d.endColorVariance.r)),
                      clampUnit(vary(d.endColor.g, d.endColorVariance.g)),
                      clampUnit(vary(d.endColor.b, d.endColorVariance.b)),
                      clampUnit(vary(d.endColor.a, d.endColorVariance.a)));
    p.color = start;
    p.colorDelta = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                           (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);

    m_particles.push_back(p);
    ++m_emittedCount;
}

// Moves one living particle by dt; the caller has already lowered its remaining time. Colour is
// not clamped here, as toByte does that when drawing.
void ParticleSystem::updateParticle(Particle& p, float dt) const {
    const Definition& d = m_definition;
    if (d.emitterType == EmitterType::Gravity) {
        Vec2 radial;
        const float length = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
        // The direction points away from the emitter's origin. A particle exactly on it has no
        // direction, so the radial and tangential parts stay zero and only gravity acts, with no
        // division by zero.
        if (length > 0.0f)
            radial = p.position / length;
        // The radial direction turned a quarter counterclockwise with y up: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            d.gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
        // Velocity changes first and the position then uses the new velocity. From rest, with
        // gravity -10 and a step of 0.1, the velocity becomes -1 and the particle moves -0.1 in
        // that same step.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * kDegreesToRadians * dt;
        p.radius += p.radiusDelta * dt;
        // The position is computed afresh from centre, angle and radius, so rounding errors in it
        // do not add up from step to step.
        p.position = p.centre + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.spin += p.spinDelta * dt;
}

void ParticleSystem::update(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps;
    // infinity is caught by the second test.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;

    // 1. Age, remove the dead, move the living.
    std::size_t kept = 0;
    // Compacts the list in place: survivors are copied down over the dead, which keeps their order
    // and therefore the order in which they are drawn.
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f)
            continue;
        updateParticle(p, dt);
        if (kept != i)
            m_particles[kept] = p;
        ++kept;
    }
    m_particles.resize(kept);

    // Living particles were moved above even for a stopped emitter; only emission depends on the
    // flag.
    if (!m_active)
        return;

    // 2. Emit for the active part of this step.
    const double duration = m_definition.duration;
    // A negative duration emits without end. Otherwise the step is cut at the end of the emission:
    // with a duration of 1, 0.9 elapsed and a step of 0.25, only 0.1 counts. A duration of 0 emits
    // nothing and ends at the first update.
    double activeTime = dt;
    if (duration >= 0.0)
        activeTime = std::clamp(duration - m_elapsed, 0.0, static_cast<double>(dt));
    m_elapsed += activeTime;
    m_emitCounter += static_cast<double>(m_definition.effectiveEmissionRate()) * activeTime;
    // The fraction is carried over so that low rates come out right: at 50 per second a step of
    // 0.03 gives 1.5, which emits one particle and leaves 0.5 for the next step.
    const double whole = std::floor(m_emitCounter);
    m_emitCounter -= whole;
    // The subtraction is unsigned and relies on the list not exceeding the maximum, which the cap
    // on count below maintains. Particles that find no room are dropped, not owed, since their
    // whole number has already left the counter.
    const auto room = static_cast<std::size_t>(m_definition.maxParticles) - m_particles.size();
    const auto count = static_cast<std::size_t>(std::min(whole, static_cast<double>(room)));
    // New particles are added after the ageing pass, so they are first drawn where they were born
    // and start moving in the next step.
    for (std::size_t i = 0; i < count; ++i)
        emitParticle();

    // 3. The end of a finite emission.
    if (duration >= 0.0 && m_elapsed >= duration)
        m_active = false;
}

// --- Node ----------------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Paired with the unschedule in onExit. Leaving the stage does not clear the particles, so an
    // emitter that enters again continues from where it was.
    Director::shared().getScheduler().schedule(this, &ParticleSystem::update, 0.0f);
}

void ParticleSystem::onExit() {
    Director::shared().getScheduler().unschedule(this, &ParticleSystem::update);
    Node::onExit();
}

void ParticleSystem::draw(Renderer* renderer, const Affine& nodeToWorld) {
    if (!renderer || m_particles.empty())
        return;
    if (!m_texture)
        return;
    const PixelSource source = m_texture->getPixelSource();
    if (!source.isValid())
        return;
    // The whole image is used for each particle.
    const PixelRect region{0, 0, source.width, source.height};
    QuadStyle style;
    style.blend =
        m_definition.blendAdditive ? BlendState::additive() : BlendState::premultipliedOver();
    // The node's opacity scales each particle's alpha: alpha 0.5 under a node opacity of 128 gives
    // an opacity byte of 64.
    const float nodeOpacity = static_cast<float>(m_opacity) / 255.0f;
    for (const Particle& p : m_particles) {
        // A particle that has shrunk to nothing is still alive and still takes up room in the
        // list; it is merely not drawn.
        if (p.size <= 0.0f)
            continue;
        // Image pixels (y down) onto a size x size square centred on the particle (y up).
        const float half = p.size * 0.5f;
        // For a size of 10 and a 32 x 32 image, pixel (0, 0) lands on (-5, 5) and the far corner
        // (32, 32) on (5, -5); the negative y factor does the flip.
        const Affine imageToSquare{p.size / static_cast<float>(source.width),   0.0f,  0.0f,
                                   -p.size / static_cast<float>(source.height), -half, half};
        const Affine squareToNode = Affine::concat(Affine::rotationClockwise(p.spin),
                                                   Affine::translation(p.position.x, p.position.y));
        // The order matters: the image is first made a centred square, then spun about its own
        // centre, then moved to the particle's position, and last taken to the world. Moving
        // before spinning would swing it around the emitter instead.
        const Affine regionToWorld =
            Affine::concat(Affine::concat(imageToSquare, squareToNode), nodeToWorld);
        style.tint = Color3B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b));
        style.opacity = toByte(p.color.a * nodeOpacity);
        renderer->drawImage(source, region, regionToWorld, style);
    }
}

} // namespace vorlen::engine
