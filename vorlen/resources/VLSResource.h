#pragma once

// Base of every object a project file describes: pages, symbols, graphics, actions, script
// nodes, media holders, tables. A resource is made by the class factory from one property
// dictionary and lives in the numbered table of its container (the resource manager's table or
// one symbol's table). Counted with the engine's retain and release.
//
// Properties read and written by every resource: 1 class code (read by the factory, written by
// properties()), 100 name, 101 index stored 1-based (0 or absent means none).

#include "engine/base/Object.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCodeDictionary;
class VLSResourceContainer;
class VLSResourceManager;
class VLSSymbol;

class VLSResource : public engine::Object {
public:
    static constexpr std::uint32_t kPropertyClassCode = 1;
    static constexpr std::uint32_t kPropertyName = 100;
    static constexpr std::uint32_t kPropertyIndex = 101;
    // The index of a resource that has none.
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    // Empty name, no index, no parent symbol, no manager, not global; then, when properties is
    // not null, this class's own initWithProperties is applied to it (never a subclass's: the
    // factory passes null and calls the virtual one itself).
    explicit VLSResource(VLSCodeDictionary* properties = nullptr);
    ~VLSResource() override;

    static const std::string& className();
    // The class's name; a class that does not override it reports its base's.
    virtual const std::string& getClassName() const;
    // Drop and load heavy data (textures, sounds); nothing by default.
    virtual void clearCachedData();
    virtual void preloadData();
    // Reads 101 (index = its unsigned value - 1) and 100 (name), each only when present; true.
    // Subclasses call their base's first, then read their own codes.
    virtual bool initWithProperties(VLSCodeDictionary* properties);
    // A copy that lives as a runtime resource: target (a new instance of the caller's class),
    // or a new VLSResource when target is null, gets the name and the global flag, never the
    // index; it is then added, with its reference, to the manager's table when this resource is
    // global, else to the parent symbol's table when there is one (each gives it a new index).
    // Otherwise the caller owns the copy. Returns the copy.
    virtual VLSResource* replicate(VLSResource* target);
    // Drops references to other resources before a tree of resources is released; nothing by
    // default.
    virtual void prepareDestruct();
    // Called once after every resource of the project exists, for resources that registered as
    // loading-phase listeners; nothing by default.
    virtual void didFinishLoadingPhase();
    // A new autoreleased dictionary: 1 the class code of getClassName(), 101 the index + 1 (0
    // for none) and, when the name is not empty, 100 the name. Subclasses add their own codes.
    virtual VLSCodeDictionary* properties();

    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    std::uint32_t getIndex() const { return m_index; }
    void setIndex(std::uint32_t index) { m_index = index; }
    // The symbol whose table holds the resource; null for the manager's own resources. Not
    // owned.
    VLSSymbol* getParentSymbol() const { return m_parentSymbol; }
    void setParentSymbol(VLSSymbol* symbol) { m_parentSymbol = symbol; }
    // The table of the parent symbol, null without one.
    VLSResourceContainer* getParentContainer() const;
    // How log lines and vorlen-vltf check name the resource: "FILE: resource N (CLASS)", FILE
    // the symbol file of the parent symbol or the project file, N the index as the project
    // file writes it (0 for none).
    std::string describe() const;
    // The manager that created the resource; not owned.
    VLSResourceManager* getResourceManager() const { return m_resourceManager; }
    void setResourceManager(VLSResourceManager* manager) { m_resourceManager = manager; }
    // True when the resource belongs to the manager's table rather than to a symbol's.
    bool isGlobal() const { return m_global; }
    void setGlobal(bool global) { m_global = global; }

    // A symbol as the container of its resources. Symbols are resources and containers at
    // once; this is the one place that turns the one into the other.
    static VLSResourceContainer* containerForSymbol(VLSSymbol* symbol);

private:
    std::string m_name;
    std::uint32_t m_index = kNoIndex;
    VLSSymbol* m_parentSymbol = nullptr;
    VLSResourceManager* m_resourceManager = nullptr;
    bool m_global = false;
};

} // namespace vorlen
