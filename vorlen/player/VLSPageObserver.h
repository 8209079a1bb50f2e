#pragma once

// Hears the page controller's page changes: a page about to enter the stage, a page that left
// it, and a request to leave the project. Observers are not retained by the controller.

namespace vorlen {

class VLSSymbol;

class VLSPageObserver {
public:
    virtual ~VLSPageObserver() = default;

    // The page is about to come on stage (its scene is built and handed to the director).
    virtual void willEnterPage(VLSSymbol* page) = 0;
    // The page's scene has left the stage.
    virtual void didExitPage(VLSSymbol* page) = 0;
    // A book-control action asked to leave the project.
    virtual void didCallExitBook() = 0;
};

} // namespace vorlen
