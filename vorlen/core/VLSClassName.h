#pragma once

// The class-name pair of every named class: a static className() and the virtual
// getClassName() answering it. Names are process-wide constants, never destroyed, so they stay
// valid while static objects are torn down.
//
//   class VLSFadeAction : public VLSGraphicAction {
//   public:
//       VLS_DECLARE_CLASS_NAME()
//   ...
//   VLS_DEFINE_CLASS_NAME(VLSFadeAction)      // in the source file

#include <string>

#define VLS_DECLARE_CLASS_NAME()                                                                   \
    static const std::string& className();                                                         \
    const std::string& getClassName() const override;

#define VLS_DEFINE_CLASS_NAME_AS(Class, Name)                                                      \
    const std::string& Class::className() {                                                        \
        static const std::string* name = new std::string(Name);                                    \
        return *name;                                                                              \
    }                                                                                              \
    const std::string& Class::getClassName() const {                                               \
        return className();                                                                        \
    }

#define VLS_DEFINE_CLASS_NAME(Class) VLS_DEFINE_CLASS_NAME_AS(Class, #Class)
