#pragma once

// Shared pieces of the device, platform and utility tests: a fixture with a fresh director,
// clock, release pools and shared platform, a window of a chosen pixel size, and builders of
// device dictionaries.

#include "engine/base/ReleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/Clock.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSPlatform.h"

#include <gtest/gtest.h>
#include <string>

namespace device_test {

using namespace vorlen;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::purgeShared();
        engine::Renderer::purgeShared();
        engine::Clock::shared().reset();
        engine::ReleasePool::current().drain();
        VLSPlatform::purgeSharedPlatform();
        VLSAutoreleasePool::pushPool();
    }
    void TearDown() override {
        VLSAutoreleasePool::popPool();
        VLSPlatform::purgeSharedPlatform();
        engine::Director::purgeShared();
        engine::Renderer::purgeShared();
        engine::ReleasePool::current().drain();
        engine::Clock::shared().reset();
    }
    // Gives the director a window of that size in pixels and content scale factor.
    static void setWindow(float widthInPixels, float heightInPixels, float contentScale = 1.0f) {
        engine::Director& director = engine::Director::shared();
        if (engine::GLView* view = director.getOpenGLView())
            view->setFrameSize(widthInPixels, heightInPixels);
        else
            director.setOpenGLView(engine::GLView::create({widthInPixels, heightInPixels}));
        director.setContentScaleFactor(contentScale);
    }
};

// A device dictionary (autoreleased); an empty size text leaves code 103 out.
inline VLSCodeDictionary* deviceDictionary(const std::string& name, const std::string& size,
                                           bool candidate) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    d->setObjectForKey(VLSString::stringWithString(name), 101);
    d->setObjectForKey(VLSNumber::numberWithBoolean(candidate), 102);
    if (!size.empty())
        d->setObjectForKey(VLSString::stringWithString(size), 103);
    return d;
}

// Device information (autoreleased): main model index and the devices, in order.
inline VLSCodeDictionary* deviceInfoDictionary(int mainModelIndex,
                                               std::initializer_list<VLSObject*> devices) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    d->setObjectForKey(VLSNumber::numberWithInteger(mainModelIndex), 101);
    VLSArray* list = VLSArray::array();
    for (VLSObject* device : devices)
        list->addObject(device);
    d->setObjectForKey(list, 102);
    return d;
}

} // namespace device_test
