#pragma once

// Common base of the project file reader and writer: the tree (read or to write) and the
// format version.
//
// The root of a file is normally a dictionary, but a file may hold any value object as its
// root. The coder keeps the root as a value object: getDictionary() gives it only when it is a
// dictionary (null otherwise), so callers that expect a property dictionary never see another
// type; getRoot() gives whatever the file held.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSCodeDictionary.h"

namespace vorlen {

class VLSObject;

class VLFCoder {
public:
    VLFCoder(VLSCodeDictionary* dictionary, float version);
    VLFCoder(const VLFCoder&) = delete;
    VLFCoder& operator=(const VLFCoder&) = delete;

    // The root when it is a dictionary, else null.
    virtual VLSCodeDictionary* getDictionary() const;
    // Retains the new dictionary, then releases the old root.
    virtual void setDictionary(VLSCodeDictionary* dictionary);
    // Releases the root.
    virtual ~VLFCoder();

    // The root, whatever its type (may be null).
    VLSObject* getRoot() const { return m_root.get(); }
    // Retains the new root, then releases the old one.
    void setRoot(VLSObject* root);

    float getVersion() const { return m_version; }
    void setVersion(float version) { m_version = version; }

private:
    engine::Ref<VLSObject> m_root;
    float m_version;
};

} // namespace vorlen
