#pragma once

// The null value: one shared instance, created on first use and never destroyed.

#include "vorlen/core/VLSObject.h"

#include <string>

namespace vorlen {

class VLSNull : public VLSObject {
public:
    const std::string& getClassName() const override;
    static const std::string& className();

    // The shared instance; release() never destroys it.
    static VLSNull* null();

private:
    VLSNull();
};

} // namespace vorlen
