#pragma once

// A particle-system definition of the project: a property-list file whose root dictionary the
// engine's particle system is built from (keys in docs/particles.md). Read on first use and
// kept; a file that cannot be read gives null (logged by the reader, naming the file) and the
// next use tries again.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSMedium.h"

#include <string>

namespace vorlen {

namespace engine {
class Dictionary;
}

class VLSParticleHolder : public VLSMedium {
public:
    explicit VLSParticleHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSParticleHolder() override;

    VLS_DECLARE_CLASS_NAME()

    // getParticleDict().
    void preloadData() override;
    // Releases the definition.
    void clearCachedData() override;

    // The definition read from the run-time full path, retained and kept; null when it cannot
    // be read.
    engine::Dictionary* getParticleDict();
    engine::Dictionary* getLoadedParticleDict() const { return m_definition; }

private:
    engine::Ref<engine::Dictionary> m_definition;
};

} // namespace vorlen
