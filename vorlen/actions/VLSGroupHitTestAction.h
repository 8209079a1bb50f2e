#pragma once

// Runs a list of linkers whose targets are hit tests, in order, until one of them hits: the
// first hit test that hits wins and the later ones are not run (they keep their last result).
// No run condition and no message of its own.
//
// Properties (after those of VLSLinkerAction): 501 hit-test linkers (id list string).

#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSClassName.h"

#include <memory>

namespace vorlen {

class VLSResourceArray;

class VLSGroupHitTestAction : public VLSLinkerAction {
public:
    static constexpr std::uint32_t kPropertyHitTestLinkers = 501;

    explicit VLSGroupHitTestAction(VLSCodeDictionary* properties = nullptr);
    ~VLSGroupHitTestAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // See the class comment.
    void actionCall() override;

    VLSResourceArray* getHitTestLinkers();

private:
    std::unique_ptr<VLSResourceArray> m_hitTestLinkers;
};

} // namespace vorlen
