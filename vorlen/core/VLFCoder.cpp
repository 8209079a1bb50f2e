/*
 * Holds the root of a project file by a counted reference; the constructor and setDictionary()
 * both go through setRoot(), so retain and release stay paired.
 */
#include "vorlen/core/VLFCoder.h"

namespace vorlen {

VLFCoder::VLFCoder(VLSCodeDictionary* dictionary, float version) : m_version(version) {
    setRoot(dictionary);
}

VLFCoder::~VLFCoder() {
    if (m_root)
        m_root->release();
}

VLSCodeDictionary* VLFCoder::getDictionary() const {
    return dynamic_cast<VLSCodeDictionary*>(m_root);
}

void VLFCoder::setDictionary(VLSCodeDictionary* dictionary) {
    setRoot(dictionary);
}

void VLFCoder::setRoot(VLSObject* root) {
    vlsAssignRetained(m_root, root);
}

} // namespace vorlen
