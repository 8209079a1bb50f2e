#pragma once

// Draws the scene graph through a pixel renderer: the director's running scene onto the screen,
// node trees into the current target, and snapshots of the running scene. Transitions draw
// themselves as they look at their current progress when visited.

#include "engine/base/Affine.h"
#include "engine/render/Renderer.h"

#include <string>

namespace vorlen::engine {

class Image;
class Node;
class Scene;

class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer = Renderer::shared()) : m_renderer(renderer) {}

    // Renders a scene to the screen: sizes the screen from the director (window in pixels and
    // content scale), clears it to opaque black and visits the scene (a null scene leaves the
    // screen black).
    void renderScene(Scene* scene);
    // Makes the director's render hook render the running scene with the shared renderer.
    static void installDirectorHook();
    // Visits a node tree into the current target with the given parent-to-world transform.
    void visitNode(Node* node, const Affine& parentToWorld = Affine::identity());

    // Renders the director's running scene (a transition as it looks now) and answers an
    // autoreleased copy of the screen at the window's pixel size; null without a window size.
    Image* snapshot();
    // The same picture written as a PNG file (fast zlib level, no row filters).
    bool saveSnapshotPng(const std::string& path, std::string* error = nullptr);

    Renderer& getRenderer() const { return m_renderer; }

private:
    Renderer& m_renderer;
};

} // namespace vorlen::engine
