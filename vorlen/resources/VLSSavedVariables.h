#pragma once

// The project's saved variables: which global variables persist (by name, each in the project's
// own variables database or in the shared one), reading them back at the start, and the batch of
// changed values that waits for the end of the frame. Every waiting value of a database is then
// written in one transaction (one statement up to kVLSEnvPairsPerStatementMax values) (the
// databases run in WAL mode with synchronous NORMAL, so a crash loses at most the frame's batch and
// never corrupts what was committed). A name saved twice in one frame keeps the later text.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

class VLSEnvDBManager;
class VLSObjectValue;
class VLSVariableBlock;

class VLSSavedVariables {
public:
    void setNames(std::vector<std::string> names) { m_names = std::move(names); }
    void setSharedFlags(std::vector<bool> flags) { m_sharedFlags = std::move(flags); }
    const std::vector<std::string>& getNames() const { return m_names; }
    const std::vector<bool>& getSharedFlags() const { return m_sharedFlags; }
    // True when the saved variable at that position is shared between projects.
    bool isShared(std::size_t i) const;

    // The text a value is saved as: its printed text, but a number in the shortest text that
    // reads back as the same number.
    static std::string savedText(const VLSObjectValue* value);
    // Reads each saved name back into the block (a number stays a number, a boolean a boolean,
    // anything else becomes text) or, when its database has no value yet, stores the block's
    // current value there. A null database skips its variables.
    void load(VLSVariableBlock& block, VLSEnvDBManager* own, VLSEnvDBManager* shared) const;

    // Queues a changed value; true when the batch gained an entry (the caller then makes sure a
    // flush is coming), false when it replaced a waiting value of the same name.
    bool queue(const std::string& name, const std::string& text, bool shared);
    // Writes and empties the batch; a database that is not open, or a write that fails, is one
    // log line naming the project.
    void flush(const std::string& projectId, VLSEnvDBManager* own, VLSEnvDBManager* shared);
    std::size_t getPendingCount() const { return m_pending.size(); }

private:
    struct PendingSave {
        std::string name;
        std::string text;
        bool shared;
    };
    std::vector<std::string> m_names;
    std::vector<bool> m_sharedFlags;
    std::vector<PendingSave> m_pending;
    // The batch of one database, as the store writes it (kept for its storage).
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

} // namespace vorlen
