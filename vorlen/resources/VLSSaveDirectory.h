#pragma once

// A project's save directory, the platform's writable path + project id + "/", and what the
// player keeps in it: the saved variables (project id + "_env.db", table "gv", reached through
// a name/value store), the data tables (project id + ".db"), voice recordings and screen
// captures.

#include <memory>
#include <string>

namespace vorlen {

class VLSDBManager;
class VLSEnvDBManager;

class VLSSaveDirectory {
public:
    // The table of the saved variables in the variables database.
    static constexpr const char* kVariablesTableName = "gv";

    VLSSaveDirectory();
    VLSSaveDirectory(const VLSSaveDirectory&) = delete;
    VLSSaveDirectory& operator=(const VLSSaveDirectory&) = delete;
    // Closes the databases (see closeDatabases).
    ~VLSSaveDirectory();

    // The directory's path, ending in "/"; empty before setPath.
    const std::string& getPath() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }

    // Creates the directory through the host's directory creation when it does not exist; one
    // log line when it still does not exist afterwards. Nothing without a path.
    void create() const;
    // Opens the variables database and its "gv" store, and the project database, both named
    // after the project id.
    // False when a database file cannot be opened, with its path in *failedPath.
    bool openDatabases(const std::string& projectId, std::string* failedPath = nullptr);
    // Drops the name/value store, then closes and drops its connection and the project
    // database, in that order.
    void closeDatabases();

    // The path of the file of that name in the directory. A name that would leave the
    // directory is refused with a log line naming what the file is for ("recording",
    // "capture"): false and an empty path.
    bool pathForFile(const std::string& fileName, const char* use, std::string& path) const;
    // The path of the next recording into that file: the directory, the next recording prefix
    // and the name. A refused name (as above) draws no prefix.
    bool recordingPathFor(const std::string& fileName, std::string& path) const;

    // The recording file prefix, which alternates "2", "1", "2" ... over the process, so that a
    // new recording never overwrites the one before it, which may still be in use.
    static const char* nextRecordingPrefix();

    VLSEnvDBManager* getVariablesDatabase() const { return m_variablesDatabase.get(); }
    VLSDBManager* getVariablesConnection() const { return m_variablesConnection.get(); }
    VLSDBManager* getProjectDatabase() const { return m_projectDatabase.get(); }

private:
    std::string m_path;
    // The variables database is a database with a name/value store over its "gv" table.
    std::unique_ptr<VLSDBManager> m_variablesConnection;
    std::unique_ptr<VLSEnvDBManager> m_variablesDatabase;
    std::unique_ptr<VLSDBManager> m_projectDatabase;
};

} // namespace vorlen
