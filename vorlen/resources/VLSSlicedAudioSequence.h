#pragma once

// The target of the timed calls of a sliced sound's slice sequence: each call forwards to the
// holder it serves. The holder owns it; the sequence's calls do not retain it.

#include "engine/base/Object.h"

namespace vorlen {

class VLSSlicedAudioHolder;

class VLSSlicedAudioSequence : public engine::Object {
public:
    explicit VLSSlicedAudioSequence(VLSSlicedAudioHolder* holder) : m_holder(holder) {}
    ~VLSSlicedAudioSequence() override;

    virtual void playNext();
    virtual void clearLastPlay();
    virtual void clearEndPlay();

    VLSSlicedAudioHolder* getHolder() const { return m_holder; }

private:
    VLSSlicedAudioHolder* m_holder;
};

} // namespace vorlen
