#include "vorlen/graphics/VLSParticleSprite.h"

#include "engine/base/Dictionary.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSPageBudget.h"
#include "vorlen/resources/VLSParticleHolder.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

namespace {

// The directory part of a path ("" for a bare name): where the definition's picture is looked
// for first.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

VLSParticleSprite::VLSParticleSprite(VLSCodeDictionary* properties) : VLSGraphic(nullptr) {
    if (properties)
        VLSParticleSprite::initWithProperties(properties);
}

VLSParticleSprite::~VLSParticleSprite() {
    VLSPageBudget::giveBack(VLSPageBudget::Kind::Particles, &m_pageShare);
    if (m_particleHolder)
        m_particleHolder->decreaseReference();
}

VLS_DEFINE_CLASS_NAME(VLSParticleSprite)

bool VLSParticleSprite::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphic::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyParticleId))
        m_particleId = VLSNumber::indexWithNumber(n);
    return true;
}

VLSResource* VLSParticleSprite::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphic::replicate(target ? target : newReplicaTarget());
    if (auto* sprite = dynamic_cast<VLSParticleSprite*>(copy))
        sprite->m_particleId = m_particleId;
    return copy;
}

void VLSParticleSprite::prepareDestruct() {
    if (m_system)
        m_system->stopSystem();
    VLSGraphic::prepareDestruct();
}

// Decision: a group hidden with particle sprites keeps its node visible (so emitted particles
// fade out) and only its running visible goes false; that counts as hidden here, so an opacity
// change on a hidden group does not start the effect again.
bool VLSParticleSprite::parentIsVisible() {
    VLSGraphic* parent = getParent();
    return parent && parent->isNodeVisible() && parent->isRunningVisible();
}

VLSParticleHolder* VLSParticleSprite::getParticleHolder() {
    if (!m_particleHolderResolved && m_particleId != kNoIndex) {
        m_particleHolderResolved = true;
        if (VLSResourceManager* manager = getResourceManager()) {
            m_particleHolder = dynamic_cast<VLSParticleHolder*>(manager->getResource(m_particleId));
            if (m_particleHolder)
                m_particleHolder->increaseReference();
        }
    }
    return m_particleHolder;
}

bool VLSParticleSprite::takePageParticles(int maxParticles) {
    const auto particles = static_cast<unsigned long long>(maxParticles > 0 ? maxParticles : 0);
    if (VLSPageBudget::take(VLSPageBudget::Kind::Particles, particles, &m_pageShare))
        return true;
    // Decision: systems that are each within their limit could together hold millions of
    // particles on one page; the system that would take the page beyond its budget is not made.
    engine::log("%s: a system of %llu particles would take the page's particle systems beyond "
                "%llu particles; it shows nothing",
                describe().c_str(), particles,
                VLSPageBudget::limit(VLSPageBudget::Kind::Particles));
    return false;
}

// Particle node, built once: the container as for sprites; the system from the holder's
// definition, its colours' alphas remembered, added to the container, stopped and placed in the
// middle of the graphic's size. The node is the system when sharing the parent's node, else the
// container. A missing holder or a definition that makes no system leaves no effect.
engine::Node* VLSParticleSprite::createNode() {
    if (m_node)
        return m_node;
    const bool sharing = sharesParentNode();
    engine::Node* container = contentContainer(sharing);
    if (VLSParticleHolder* holder = getParticleHolder()) {
        const std::string& path = holder->getRuntimeFullPath();
        engine::ParticleSystem* system = nullptr;
        engine::ParticleSystem::Definition definition;
        // A definition that does not read is logged by the reader, naming the file.
        if (engine::Dictionary* dictionary = holder->getParticleDict();
            dictionary && engine::ParticleSystem::readDefinition(dictionary, &definition, path) &&
            takePageParticles(definition.maxParticles))
            system = engine::ParticleSystem::create(definition, directoryOf(path));
        if (system) {
            m_system.reset(system);
            m_startAlpha = system->getStartColor().a;
            m_endAlpha = system->getEndColor().a;
            if (container)
                container->addChild(system);
            system->stopSystem();
            system->setPosition(engine::Vec2(m_size.width / 2.0f, m_size.height / 2.0f));
        }
    }
    engine::Node* node = sharing ? m_system.get() : container;
    if (node)
        m_node.reset(node);
    return m_node;
}

bool VLSParticleSprite::initNode() {
    if (!sharesParentNode() && !VLSGraphic::initNode())
        return false;
    if (m_system) {
        if (parentIsVisible() && m_system->isActive())
            m_system->resetSystem();
        else
            m_system->stopSystem();
    }
    return true;
}

void VLSParticleSprite::updateAccOpacity() {
    VLSGraphic::updateAccOpacity();
    if (!m_system)
        return;
    const float accumulated = static_cast<float>(getAccOpacity());
    engine::Color4F start = m_system->getStartColor();
    start.a = accumulated * m_startAlpha / 255.0f;
    m_system->setStartColor(start);
    engine::Color4F end = m_system->getEndColor();
    end.a = accumulated * m_endAlpha / 255.0f;
    m_system->setEndColor(end);
    if (parentIsVisible()) {
        if (getAccOpacity() == 0)
            m_system->stopSystem();
        else if (!m_system->isActive())
            m_system->resetSystem();
    }
}

void VLSParticleSprite::startParticleSystem() {
    if (m_system && !m_system->isActive())
        m_system->resetSystem();
}

void VLSParticleSprite::stopParticleSystem() {
    if (m_system)
        m_system->stopSystem();
}

} // namespace vorlen
