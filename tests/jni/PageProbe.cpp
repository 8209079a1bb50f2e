// A test-only library for the Java-process test: a page observer added to the running page
// controller, and what it heard, as the Java class com.vorlensoft.testhost.PageProbe reads it.

#include "engine/platform/jni/JniLookup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPageObserver.h"

#include <jni.h>
#include <string>
#include <vector>

namespace {

class ProbeObserver : public vorlen::VLSPageObserver {
public:
    std::vector<std::string> events;
    void willEnterPage(vorlen::VLSSymbol* page) override { record("willEnter", page); }
    void didExitPage(vorlen::VLSSymbol* page) override { record("didExit", page); }
    void didCallExitBook() override { events.push_back("didCallExitBook"); }

private:
    void record(const char* what, vorlen::VLSSymbol* page) {
        events.push_back(std::string(what) + " " + (page ? page->getName() : "(none)"));
    }
};

// Lives for the process: the page controller does not own its observers.
ProbeObserver g_observer;

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vorlensoft_testhost_PageProbe_install(JNIEnv*, jclass) {
    vorlen::VLSPageController* controller = vorlen::VLSPageController::existingPageController();
    if (!controller)
        return JNI_FALSE;
    controller->addPageObserver(&g_observer);
    return JNI_TRUE;
}

JNIEXPORT jobjectArray JNICALL Java_com_vorlensoft_testhost_PageProbe_events(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass)
        return nullptr;
    jobjectArray out =
        env->NewObjectArray(static_cast<jsize>(g_observer.events.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!out)
        return nullptr;
    for (std::size_t i = 0; i < g_observer.events.size(); ++i) {
        jstring s = vorlen::engine::JniLookup::newString(env, g_observer.events[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}
}
