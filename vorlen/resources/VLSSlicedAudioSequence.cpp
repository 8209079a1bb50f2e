/*
 * Each call does nothing when the sequence was built with a null holder; a non-null pointer is
 * used unchecked, so the holder must outlive every call.
 */
#include "vorlen/resources/VLSSlicedAudioSequence.h"

#include "vorlen/resources/VLSSlicedAudioHolder.h"

namespace vorlen {

VLSSlicedAudioSequence::~VLSSlicedAudioSequence() = default;

void VLSSlicedAudioSequence::playNext() {
    if (m_holder)
        m_holder->playNext();
}

void VLSSlicedAudioSequence::clearLastPlay() {
    if (m_holder)
        m_holder->clearLastPlay();
}

void VLSSlicedAudioSequence::clearEndPlay() {
    if (m_holder)
        m_holder->clearEndPlay();
}

} // namespace vorlen
