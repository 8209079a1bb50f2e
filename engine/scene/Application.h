#pragma once

// The process-wide application: the object a player derives from to hear when the engine has
// launched and when the application goes to the background and returns to the foreground.
//
// Constructing an application makes it the process's application (a second one constructed
// while the first lives takes over, with a log line); destroying the current one leaves none.
// The engine's native entry points (EngineEntry) call applicationDidFinishLaunching() once, the
// first time the host's surface is created, after the director's GL view has been given the
// surface's size (the engine's GL view is Director::shared().getOpenGLView()). Going to the
// background and back arrives through the pause and resume entry points.

namespace vorlen::engine {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The current application, or null.
    static Application* getInstance();

    // The engine has launched: set up and start the first scene. Answers false when launching
    // failed; the engine then ends the director, so that the host's next frame learns it.
    virtual bool applicationDidFinishLaunching() = 0;
    // The host's activity went to the background (the surface is paused).
    virtual void applicationDidEnterBackground() = 0;
    // The host's activity came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    // After every frame the host's render entry point ran (also while the frame loop is stopped,
    // and in the frame in which the director ended): for work of the application's own that
    // follows each frame, such as draining its own release pools. Nothing by default.
    virtual void applicationDidRenderFrame() {}
};

} // namespace vorlen::engine
