/*
 * Keeps the clock and state of one music channel and a map of effect instances. Calls change that
 * state at once and then report themselves through notify, even when they changed nothing. Time
 * passes only in advance, which reports nothing, so the end of a sound shows only in the queries.
 * A sound gets its length when it starts, from a per-path cache that music and effects share;
 * playMusic, stopMusic and unloadEffect decide when an entry leaves it.
 */
#include "engine/audio/SimAudio.h"

#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <cmath>
#include <memory>
#include <sndfile.h>
#include <utility>

namespace vorlen::engine {

namespace {

// The pointer stays null until shared() fills it, and purgeShared() empties the same one.
std::unique_ptr<SimAudio>& sharedSlot() {
    static std::unique_ptr<SimAudio> instance;
    return instance;
}

double clampVolume(double volume) {
    // Written as a negation so that NaN, which fails every such comparison, also gives 0; a plain
    // volume < 0.0 would let it through.
    if (!(volume >= 0.0))
        return 0.0;
    return volume > 1.0 ? 1.0 : volume;
}

SimAudio::Call callOf(SimAudio::Op op, std::string path = {}, bool loop = false, unsigned id = 0,
                      bool all = false, double value = 0.0) {
    SimAudio::Call call;
    call.op = op;
    call.path = std::move(path);
    call.loop = loop;
    call.id = id;
    call.all = all;
    call.value = value;
    return call;
}

// NaN fails the first test. Infinity needs the second, because std::fmod of an infinite position
// would leave a looping sound at NaN.
bool isUsableDelta(double dt) {
    return dt > 0.0 && std::isfinite(dt);
}

// Moves a position by dt within a sound of that length. Answers true when a sound that does not
// loop reached its end (the position is then the length).
bool advancePosition(double& position, double length, bool loop, double dt) {
    position += dt;
    // Landing exactly on the length counts as the end, so a sound of length 0 without loop ends at
    // the first advance that reaches it.
    if (position < length)
        return false;
    if (!loop) {
        position = length;
        return true;
    }
    // One dt may span several rounds: position 0.5, length 2 and dt 4 give 4.5, which wraps to
    // 0.5. Length 0 is kept out of std::fmod, which would answer NaN.
    position = length > 0.0 ? std::fmod(position, length) : 0.0;
    return false;
}

} // namespace

const char* SimAudio::opName(Op op) {
    switch (op) {
    case Op::PlayMusic:
        return "playMusic";
    case Op::StopMusic:
        return "stopMusic";
    case Op::PauseMusic:
        return "pauseMusic";
    case Op::ResumeMusic:
        return "resumeMusic";
    case Op::SeekMusic:
        return "seekMusic";
    case Op::MusicVolume:
        return "musicVolume";
    case Op::PlayEffect:
        return "playEffect";
    case Op::StopEffect:
        return "stopEffect";
    case Op::PauseEffect:
        return "pauseEffect";
    case Op::ResumeEffect:
        return "resumeEffect";
    case Op::PreloadEffect:
        return "preloadEffect";
    case Op::UnloadEffect:
        return "unloadEffect";
    case Op::EffectsVolume:
        return "effectsVolume";
    }
    return "unknown";
}

SimAudio& SimAudio::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SimAudio>();
    return *slot;
}

// References taken from shared() dangle after this. The listener, volumes and registered lengths
// go with the engine.
void SimAudio::purgeShared() {
    sharedSlot().reset();
}

void SimAudio::installDirectorHook() {
    // The engine is looked up at each frame instead of captured, so the hook stays valid across
    // purgeShared().
    Director::shared().setAudioHook([](float dt) { SimAudio::shared().advance(dt); });
}

// Runs the listener inside the call being reported, so the listener learns a new effect's id
// before the caller of playEffect does.
void SimAudio::notify(const Call& call) const {
    if (m_listener)
        m_listener(call);
}

// --- Lengths -----------------------------------------------------------------------------------

void SimAudio::registerLength(const std::string& path, double seconds) {
    // A refused value leaves an earlier registration of the path in place.
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        return;
    m_registered[path] = seconds;
}

void SimAudio::setDefaultLength(double seconds) {
    if (seconds >= 0.0 && std::isfinite(seconds))
        m_defaultLength = seconds;
}

// Failure is -1 and not 0, because 0 is a real length: that of a readable file without frames.
double SimAudio::probeFile(const std::string& path) {
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    if (full.empty())
        return -1.0;
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(full.c_str(), SFM_READ, &info);
    if (!file)
        return -1.0;
    double seconds = -1.0;
    // 66150 frames at 44100 Hz give 1.5 seconds.
    if (info.samplerate > 0 && info.frames >= 0)
        seconds = static_cast<double>(info.frames) / static_cast<double>(info.samplerate);
    sf_close(file);
    return seconds;
}

// A failed probe is cached too, so an unreadable file is not opened again at each play. The
// registered and default lengths are looked up afresh each time and therefore take effect even
// after such a probe.
double SimAudio::lengthFor(const std::string& path) {
    auto probed = m_probed.find(path);
    if (probed == m_probed.end())
        probed = m_probed.emplace(path, probeFile(path)).first;
    if (probed->second >= 0.0)
        return probed->second;
    auto registered = m_registered.find(path);
    if (registered != m_registered.end())
        return registered->second;
    return m_defaultLength;
}

// --- Music -------------------------------------------------------------------------------------

void SimAudio::playMusic(const std::string& path, bool loop) {
    // Changing tracks drops the old one's cached length, as stopMusic does.
    if (!m_music.path.empty() && m_music.path != path)
        m_probed.erase(m_music.path);
    // Probed again on every play, so a file replaced between plays gives its new length.
    m_probed.erase(path);
    m_music.path = path;
    m_music.loop = loop;
    m_music.position = 0.0;
    m_music.length = path.empty() ? 0.0 : lengthFor(path);
    // An empty path still replaces the old music, so the channel ends up stopped instead of
    // playing on.
    m_music.state = path.empty() ? MusicState::Stopped : MusicState::Playing;
    if (path.empty())
        log("audio: playMusic without a path; nothing plays");
    notify(callOf(Op::PlayMusic, path, loop));
}

void SimAudio::stopMusic() {
    // Has to come before the reset below, which clears the path used as the key.
    if (!m_music.path.empty())
        m_probed.erase(m_music.path);
    m_music = Music{};
    notify(callOf(Op::StopMusic));
}

void SimAudio::pauseMusic() {
    if (m_music.state == MusicState::Playing)
        m_music.state = MusicState::Paused;
    notify(callOf(Op::PauseMusic));
}

void SimAudio::resumeMusic() {
    if (m_music.state == MusicState::Paused)
        m_music.state = MusicState::Playing;
    notify(callOf(Op::ResumeMusic));
}

double SimAudio::getMusicPosition() const {
    return m_music.state == MusicState::Stopped ? 0.0 : m_music.position;
}

void SimAudio::seekMusic(double seconds) {
    if (m_music.state != MusicState::Stopped) {
        // Negative, NaN and infinite targets all go to the start.
        double position = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
        // With length 10, a seek to 25 lands on 5 when looping and on 10 otherwise.
        if (position >= m_music.length)
            position = m_music.loop && m_music.length > 0.0 ? std::fmod(position, m_music.length)
                                                            : m_music.length;
        m_music.position = position;
        // Only finished music changes state. Playing music that was sought to its end stays
        // Playing until the next advance finishes it.
        if (m_music.state == MusicState::Finished)
            m_music.state = MusicState::Paused;
    }
    // Reports the seconds as asked for, not the position they became.
    notify(callOf(Op::SeekMusic, {}, false, 0, false, seconds));
}

void SimAudio::setMusicVolume(double volume) {
    m_musicVolume = clampVolume(volume);
    notify(callOf(Op::MusicVolume, {}, false, 0, false, m_musicVolume));
}

// --- Effects -----------------------------------------------------------------------------------

unsigned SimAudio::playEffect(const std::string& path, bool loop) {
    // Stays 0 on both refusals below, and the listener is told of those too.
    unsigned id = 0;
    if (path.empty()) {
        log("audio: playEffect without a path; nothing plays");
    } else if (m_effects.size() >= kAudioEffectsMax) {
        log("audio: %s: %zu effects already play; this one does not", path.c_str(),
            m_effects.size());
    } else {
        // The number is taken only here, so a refused call uses up no id.
        id = m_nextEffectId++;
        m_loaded.insert(path);
        Effect effect;
        effect.path = path;
        effect.loop = loop;
        effect.length = lengthFor(path);
        m_effects.emplace(id, std::move(effect));
    }
    notify(callOf(Op::PlayEffect, path, loop, id));
    return id;
}

void SimAudio::stopEffect(unsigned id) {
    // The path stays loaded and its length cached, so playing it again needs no new probe.
    m_effects.erase(id);
    notify(callOf(Op::StopEffect, {}, false, id));
}

void SimAudio::stopAllEffects() {
    m_effects.clear();
    notify(callOf(Op::StopEffect, {}, false, 0, true));
}

void SimAudio::pauseEffect(unsigned id) {
    auto it = m_effects.find(id);
    if (it != m_effects.end())
        it->second.pausedById = true;
    notify(callOf(Op::PauseEffect, {}, false, id));
}

void SimAudio::pauseAllEffects() {
    // Marks only the instances that exist now; an effect started afterwards plays at once.
    for (auto& [id, effect] : m_effects)
        effect.pausedByAll = true;
    notify(callOf(Op::PauseEffect, {}, false, 0, true));
}

void SimAudio::resumeEffect(unsigned id) {
    auto it = m_effects.find(id);
    if (it != m_effects.end())
        it->second.pausedById = false;
    notify(callOf(Op::ResumeEffect, {}, false, id));
}

void SimAudio::resumeAllEffects() {
    for (auto& [id, effect] : m_effects)
        effect.pausedByAll = false;
    notify(callOf(Op::ResumeEffect, {}, false, 0, true));
}

void SimAudio::preloadEffect(const std::string& path) {
    if (!path.empty()) {
        m_loaded.insert(path);
        // The answer is dropped on purpose: the call fills the cache, so that the first play need
        // not open the file.
        lengthFor(path);
    }
    notify(callOf(Op::PreloadEffect, path));
}

void SimAudio::unloadEffect(const std::string& path) {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        // erase hands back the next iterator; incrementing the erased one would be undefined.
        if (it->second.path == path)
            it = m_effects.erase(it);
        else
            ++it;
    }
    m_loaded.erase(path);
    // When the music channel holds the same path, the cached length stays until playMusic or
    // stopMusic drops it.
    if (path != m_music.path)
        m_probed.erase(path);
    notify(callOf(Op::UnloadEffect, path));
}

void SimAudio::setEffectsVolume(double volume) {
    m_effectsVolume = clampVolume(volume);
    notify(callOf(Op::EffectsVolume, {}, false, 0, false, m_effectsVolume));
}

bool SimAudio::isEffectPlaying(unsigned id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() && !it->second.pausedById && !it->second.pausedByAll;
}

// Not the opposite of isEffectPlaying: both are false for an id that is gone.
bool SimAudio::isEffectPaused(unsigned id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() && (it->second.pausedById || it->second.pausedByAll);
}

double SimAudio::getEffectPosition(unsigned id) const {
    auto it = m_effects.find(id);
    return it == m_effects.end() ? 0.0 : it->second.position;
}

double SimAudio::getEffectLength(unsigned id) const {
    auto it = m_effects.find(id);
    return it == m_effects.end() ? 0.0 : it->second.length;
}

const std::string& SimAudio::getEffectPath(unsigned id) const {
    // Static because the function returns a reference, which must outlive the call. A reference to
    // a real path lasts only as long as its instance.
    static const std::string kNone;
    auto it = m_effects.find(id);
    return it == m_effects.end() ? kNone : it->second.path;
}

// --- Time --------------------------------------------------------------------------------------

void SimAudio::advance(double dt) {
    if (!isUsableDelta(dt))
        return;
    // Finished music keeps its path and length, so seekMusic can still bring it back; an effect
    // that ends is erased below.
    if (m_music.state == MusicState::Playing &&
        advancePosition(m_music.position, m_music.length, m_music.loop, dt))
        m_music.state = MusicState::Finished;
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        Effect& effect = it->second;
        if (!effect.pausedById && !effect.pausedByAll &&
            advancePosition(effect.position, effect.length, effect.loop, dt))
            it = m_effects.erase(it);
        else
            ++it;
    }
}

} // namespace vorlen::engine
