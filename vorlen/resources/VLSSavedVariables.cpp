/*
 * Keeps chosen global variables alive between runs by copying them between a variable block and
 * two databases, the project's own and the shared one. At the start, load walks the names and
 * either restores the stored text or seeds the database with the block's current value. Later
 * changes gather in a pending list through queue, and flush writes that list out, one call for
 * each database that has something waiting.
 */
#include "vorlen/resources/VLSSavedVariables.h"

#include "engine/system/Log.h"
#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValue.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <cmath>
#include <optional>

namespace vorlen {

bool VLSSavedVariables::isShared(std::size_t i) const {
    // The flag list may be shorter than the name list; a name without a flag belongs to the
    // project's own database.
    return i < m_sharedFlags.size() && m_sharedFlags[i];
}

std::string VLSSavedVariables::savedText(const VLSObjectValue* value) {
    // Decision: a number is saved with every digit it needs. Its printed text has six
    // significant digits, so a score of 1234567 came back as 1234570 after a restart.
    if (value->getType() == VLSObjectValue::Type::Number) {
        const auto* number = static_cast<const VLSNumberValue*>(value);
        // Infinity and NaN have no shortest digits to read back, so they fall through to the
        // printed text.
        if (number->isFinite() && std::isfinite(number->getDouble()))
            return engine::NumberFormat::shortest(number->getDouble());
    }
    return value->printed();
}

void VLSSavedVariables::load(VLSVariableBlock& block, VLSEnvDBManager* own,
                             VLSEnvDBManager* shared) const {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::string& name = m_names[i];
        VLSEnvDBManager* database = isShared(i) ? shared : own;
        if (!database)
            continue;
        // The block's current value decides how the stored text is read, so the block must hold
        // its starting values before load runs.
        VLSObjectValue* current = block.getValueForName(name);
        const std::optional<std::string> stored = database->getString(name);
        if (!stored) {
            database->setString(savedText(current), name);
            continue;
        }
        VLSValueRef restored;
        if (current->isNumber())
            restored = VLSNumberValue::newWithDouble(engine::NumberParser::parseDouble(*stored));
        else if (current->getType() == VLSObjectValue::Type::Boolean)
            restored = VLSBooleanValue::newWithFlag(database->getBoolean(name));
        else
            restored = VLSStringValue::newWithText(*stored);
        block.setValueForName(restored.get(), name, nullptr, true);
    }
}

bool VLSSavedVariables::queue(const std::string& name, const std::string& text, bool shared) {
    // Name and database together identify an entry. Queuing score as 5 and then 7 for the same
    // database leaves one entry with 7, while the same name for the other database adds a second
    // entry.
    for (PendingSave& pending : m_pending) {
        if (pending.name == name && pending.shared == shared) {
            pending.text = text;
            return false;
        }
    }
    m_pending.push_back({name, text, shared});
    return true;
}

void VLSSavedVariables::flush(const std::string& projectId, VLSEnvDBManager* own,
                              VLSEnvDBManager* sharedDatabase) {
    if (m_pending.empty())
        return;
    std::vector<PendingSave> pending;
    // The batch leaves the member before any write, so values whose database is closed or whose
    // write fails are not tried again by the next flush.
    pending.swap(m_pending);
    for (const bool shared : {false, true}) {
        bool any = false;
        for (const PendingSave& save : pending)
            any = any || save.shared == shared;
        // A database with nothing waiting is passed over here, so its being closed logs nothing.
        if (!any)
            continue;
        VLSEnvDBManager* database = shared ? sharedDatabase : own;
        if (!database) {
            engine::log("%s: saved variables not written: the %s database is not open",
                        projectId.c_str(), shared ? "shared" : "project's");
            continue;
        }
        // One transaction for the frame's batch: a single statement (its own transaction) for
        // any batch a frame makes in practice.
        m_pairs.clear();
        for (const PendingSave& save : pending)
            if (save.shared == shared)
                m_pairs.emplace_back(save.name, save.text);
        const bool ok = database->setStrings(m_pairs);
        if (!ok)
            engine::log("%s: saved variables could not all be written", projectId.c_str());
    }
}

} // namespace vorlen
