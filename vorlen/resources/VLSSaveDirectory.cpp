#include "vorlen/resources/VLSSaveDirectory.h"

#include "engine/system/Log.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSProjectFiles.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <filesystem>
#include <system_error>

namespace vorlen {

VLSSaveDirectory::VLSSaveDirectory() = default;

VLSSaveDirectory::~VLSSaveDirectory() {
    closeDatabases();
}

void VLSSaveDirectory::create() const {
    if (m_path.empty())
        return;
    std::error_code error;
    if (std::filesystem::is_directory(m_path, error))
        return;
    VLSUtil::sharedUtil()->createDirectory(m_path);
    if (!std::filesystem::is_directory(m_path, error))
        engine::log("%s: the save directory could not be created", m_path.c_str());
}

bool VLSSaveDirectory::openDatabases(const std::string& projectId, std::string* failedPath) {
    const std::string variables = m_path + projectId + "_env" + ".db";
    const std::string project = m_path + projectId + ".db";
    m_variablesConnection = std::make_unique<VLSDBManager>();
    const bool variablesOpen = m_variablesConnection->open(variables);
    // Write-ahead log with synchronous NORMAL: a commit survives a crash of the player, and a
    // frame's batch of saved variables costs one short transaction.
    if (variablesOpen)
        m_variablesConnection->execSQL("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    m_variablesDatabase =
        std::make_unique<VLSEnvDBManager>(kVariablesTableName, m_variablesConnection.get());
    m_projectDatabase = std::make_unique<VLSDBManager>();
    const bool projectOpen = m_projectDatabase->open(project);
    // The data tables the same way: a frame's writes are one transaction that a crash never
    // undoes once committed.
    if (projectOpen)
        m_projectDatabase->execSQL("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (failedPath)
        *failedPath = !variablesOpen ? variables : !projectOpen ? project : std::string();
    return variablesOpen && projectOpen;
}

void VLSSaveDirectory::closeDatabases() {
    m_variablesDatabase.reset();
    if (m_variablesConnection)
        m_variablesConnection->close();
    m_variablesConnection.reset();
    if (m_projectDatabase)
        m_projectDatabase->close();
    m_projectDatabase.reset();
}

bool VLSSaveDirectory::pathForFile(const std::string& fileName, const char* use,
                                   std::string& path) const {
    path.clear();
    if (!VLSProjectFiles::isSafeRelativeName(fileName)) {
        engine::log("%s: refused: the %s file name leaves the save directory", fileName.c_str(),
                    use);
        return false;
    }
    path = m_path + fileName;
    return true;
}

bool VLSSaveDirectory::recordingPathFor(const std::string& fileName, std::string& path) const {
    if (!pathForFile(fileName, "recording", path))
        return false;
    path = m_path + nextRecordingPrefix() + fileName;
    return true;
}

const char* VLSSaveDirectory::nextRecordingPrefix() {
    // Alternates 1, 0, 1 ... from 1 over the process: "2" for 1, "1" for 0.
    static int counter = 0;
    counter = counter ? 0 : 1;
    return counter ? "2" : "1";
}

} // namespace vorlen
