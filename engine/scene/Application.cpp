/*
 * Keeps one process-wide pointer that construction sets and destruction clears.
 */
#include "engine/scene/Application.h"

#include "engine/system/Log.h"

namespace vorlen::engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    if (g_application)
        log("Application: a second application takes over from the first");
    g_application = this;
}

Application::~Application() {
    // An application that was replaced must leave its successor's pointer in place.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

} // namespace vorlen::engine
