#pragma once

// A hit test: compares the body of a source graphic group with the body of its target graphic
// and triggers one list of linkers on a hit, another on a miss. The source is the group with
// the hit source id, or, when the id is none, the graphic that currently follows the finger in
// the container symbol.
//
// Properties (after those of VLSInstantCallAction): 401 hit linkers, 402 miss linkers (id list
// strings), 403 hit source id (index). The other graphic is the target graphic (201).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorlen {

class VLSGraphicGroup;
class VLSResourceArray;

class VLSHitTestAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyHitLinkers = 401;
    static constexpr std::uint32_t kPropertyMissLinkers = 402;
    static constexpr std::uint32_t kPropertyHitSourceId = 403;

    explicit VLSHitTestAction(VLSCodeDictionary* properties = nullptr);
    ~VLSHitTestAction() override;

    VLS_DECLARE_CLASS_NAME()
    // The instant call's codes, then 401, 402, 403. A frequent hit test registers as a
    // loading-phase listener (with the manager when project-level, else with its symbol). True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Hands a frequent hit test between two physics layers of a page to the page's contact
    // listener (see the .cpp).
    void didFinishLoadingPhase() override;
    // Kind 1.
    unsigned getActionType() const override;
    // hit := false; a source that accepts touches only while visible and shows opacity 0 stops
    // the test; otherwise the source's and the target's bodies are compared, and every hit (or
    // miss) linker that is not running is triggered, in order. No source or target is a miss.
    void actionCall() override;

    // The container's resource with the hit source id when it is a graphic group, cached.
    VLSGraphicGroup* getHitSource();
    // The source of a test: the followed graphic for the id none, otherwise getHitSource().
    VLSGraphicGroup* getTestSource();

    // Whether the graphic is a physics layer, so that a page's contact listener can answer a
    // test between two of them.
    virtual bool isPhysicsLayer(VLSGraphicGroup* graphic) const;
    // The page's contact listener saw the source's and the target's bodies begin to touch:
    // hit := true and every hit linker that is not running is triggered, in order.
    void didBeginContact();
    // Whether the page's contact listener answers this test (it is then not polled).
    bool isAnsweredByContacts() const { return m_answeredByContacts; }

    VLSResourceArray* getHitLinkers();
    VLSResourceArray* getMissLinkers();
    bool isHit() const { return m_hit; }
    void setHit(bool hit) { m_hit = hit; }
    std::uint32_t getHitSourceId() const { return m_hitSourceId; }
    void setHitSourceId(std::uint32_t id) {
        m_hitSourceId = id;
        m_hitSourceCache = nullptr;
    }

private:
    // Triggers every linker of the array that is not running, in order.
    static void triggerLinkers(VLSResourceArray* linkers);
    VLSResourceArray* linkerArray(std::unique_ptr<VLSResourceArray>& array);

    std::uint32_t m_hitSourceId = kNoIndex;
    bool m_hit = false;
    bool m_answeredByContacts = false;
    std::unique_ptr<VLSResourceArray> m_hitLinkers;
    std::unique_ptr<VLSResourceArray> m_missLinkers;
    VLSGraphicGroup* m_hitSourceCache = nullptr;
};

} // namespace vorlen
