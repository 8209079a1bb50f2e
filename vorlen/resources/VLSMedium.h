#pragma once

// A media holder: a project-wide resource that names one media file of the project (code 201,
// relative to the project directory) and loads it on demand. Several users (graphics, actions)
// share one holder through a use count; the last user to let go drops the loaded data.
//
// Paths: a file name resolves inside the project directory through the resource manager; an
// absolute name or one that climbs out with ".." is refused there (with a log line) and the
// holder then has no path, which counts as a missing file. The resource manager points the
// capture and recording holders into the save directory with setRuntimeFullPath.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCodeDictionary;

class VLSMedium : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyFileName = 201;

    explicit VLSMedium(VLSCodeDictionary* properties = nullptr);
    ~VLSMedium() override;

    VLS_DECLARE_CLASS_NAME()
    // The resource's codes, then 201 (file name) when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The resource's codes and, when not empty, 201.
    VLSCodeDictionary* properties() override;

    // Adds 1 to the use count and retains the holder.
    virtual void increaseReference();
    // Subtracts 1; when the count was 1, clearCachedData(); then releases the holder (which may
    // be its last reference).
    virtual void decreaseReference();
    // False without a resource manager or without a path; otherwise whether the engine's file
    // utilities find a file at the run-time full path.
    virtual bool isFileAccessible();
    // The path set with setRuntimeFullPath, else the resource manager's path for the file name,
    // computed once and kept. Empty (and not kept, so a later call tries again) without a
    // manager or a file name; empty and kept for a name the manager refuses.
    virtual const std::string& getRuntimeFullPath();
    // Replaces the kept path (null forgets it, so the next getRuntimeFullPath computes it).
    virtual void setRuntimeFullPath(const char* path);

    const std::string& getFileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    std::int32_t getUseCount() const { return m_useCount; }
    // Whether a run-time full path is kept (set or computed).
    bool hasRuntimeFullPath() const { return m_hasRuntimeFullPath; }

protected:
    // The resource manager's path for a name inside the project directory; empty without a
    // manager, for an empty name and for a refused name (logged by the manager).
    std::string pathForFilename(const std::string& name) const;
    // Keeps a computed path.
    void keepRuntimeFullPath(std::string path);

    std::string m_fileName;
    std::string m_runtimeFullPath;
    bool m_hasRuntimeFullPath = false;
    std::int32_t m_useCount = 0;
};

} // namespace vorlen
