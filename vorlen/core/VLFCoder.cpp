/*
 * Holds the root object and hands it out as a dictionary only if it is one.
 */
#include "vorlen/core/VLFCoder.h"

namespace vorlen {

VLFCoder::VLFCoder(VLSCodeDictionary* dictionary, float version) : m_version(version) {
    setRoot(dictionary);
}

VLFCoder::~VLFCoder() = default;

VLSCodeDictionary* VLFCoder::getDictionary() const {
    // A null root also casts to null; getRoot() tells the two cases apart.
    return dynamic_cast<VLSCodeDictionary*>(m_root.get());
}

void VLFCoder::setDictionary(VLSCodeDictionary* dictionary) {
    setRoot(dictionary);
}

void VLFCoder::setRoot(VLSObject* root) {
    m_root.reset(root);
}

} // namespace vorlen
