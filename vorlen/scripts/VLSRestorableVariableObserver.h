#pragma once

// Keeps one global variable across runs: told of each change, it hands the value's text to its
// resource manager, which saves it under the variable's name in the shared environment database
// ("vorlen_share.db", table "env") when the variable is shared between projects, otherwise in
// the project's own ("<id>_env.db", table "gv"). Made by the resource manager for each saved
// variable name; not loaded from files.

#include "vorlen/scripts/VLSVariableObserver.h"

#include <string>

namespace vorlen {

class VLSResourceManager;

class VLSRestorableVariableObserver : public VLSVariableObserver {
public:
    VLSRestorableVariableObserver(VLSResourceManager* manager, std::string name, bool shared);
    ~VLSRestorableVariableObserver() override;
    VLS_DECLARE_CLASS_NAME()

    void didChangeVariable(VLSObjectValue* value) override;

    const std::string& getVariableName() const { return m_variableName; }
    bool isShared() const { return m_shared; }

private:
    // Not owned: the manager owns this observer.
    VLSResourceManager* m_manager;
    std::string m_variableName;
    bool m_shared;
};

} // namespace vorlen
