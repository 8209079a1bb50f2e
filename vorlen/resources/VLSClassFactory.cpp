/*
 * Turns the numeric class codes of project files into new objects, and translates between codes
 * and class names, all from one constant table. A code is resolved by entryForClassCode, which
 * scans the table and gives a pointer to the matching row or null; the naming, allocating and
 * testing methods then read one field of that row. A name takes the opposite path, through a hash
 * map filled from the same table on first use, which is the one piece of state built at run time.
 * Resources and script values have separate maker fields and no row fills both, so the caller must
 * pick the allocating method that fits the code; the other one answers null.
 */
#include "vorlen/resources/VLSClassFactory.h"

#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSAnimateAction.h"
#include "vorlen/actions/VLSAudioAction.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/actions/VLSBezierMoveAction.h"
#include "vorlen/actions/VLSDrawingAction.h"
#include "vorlen/actions/VLSExclusiveLinkersGroup.h"
#include "vorlen/actions/VLSFadeAction.h"
#include "vorlen/actions/VLSFuncCallAction.h"
#include "vorlen/actions/VLSGlobalLinkerAction.h"
#include "vorlen/actions/VLSGroupHitTestAction.h"
#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/actions/VLSInstantFadeAction.h"
#include "vorlen/actions/VLSInstantMoveAction.h"
#include "vorlen/actions/VLSInstantRotationAction.h"
#include "vorlen/actions/VLSInstantScaleAction.h"
#include "vorlen/actions/VLSInstantSkewAction.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/actions/VLSListItemScrollAction.h"
#include "vorlen/actions/VLSMoveAction.h"
#include "vorlen/actions/VLSNotificationAction.h"
#include "vorlen/actions/VLSOpenURLAction.h"
#include "vorlen/actions/VLSPenChangeAction.h"
#include "vorlen/actions/VLSReplicateGraphicAction.h"
#include "vorlen/actions/VLSRotationAction.h"
#include "vorlen/actions/VLSScaleAction.h"
#include "vorlen/actions/VLSSkewAction.h"
#include "vorlen/actions/VLSSoundEffectAction.h"
#include "vorlen/actions/VLSSymbolControlAction.h"
#include "vorlen/actions/VLSSymbolLinkerAction.h"
#include "vorlen/actions/VLSTileMoveAction.h"
#include "vorlen/actions/VLSTouchEnableAction.h"
#include "vorlen/actions/VLSTouchFollowAction.h"
#include "vorlen/actions/VLSVariableBezierMoveAction.h"
#include "vorlen/actions/VLSVariableFadeAction.h"
#include "vorlen/actions/VLSVariableInstantFadeAction.h"
#include "vorlen/actions/VLSVariableInstantMoveAction.h"
#include "vorlen/actions/VLSVariableInstantRotationAction.h"
#include "vorlen/actions/VLSVariableInstantScaleAction.h"
#include "vorlen/actions/VLSVariableInstantSkewAction.h"
#include "vorlen/actions/VLSVariableMoveAction.h"
#include "vorlen/actions/VLSVariableRotationAction.h"
#include "vorlen/actions/VLSVariableScaleAction.h"
#include "vorlen/actions/VLSVariableSkewAction.h"
#include "vorlen/actions/VLSVideoAction.h"
#include "vorlen/actions/VLSVisibilityAction.h"
#include "vorlen/graphics/VLSAdmobLayer.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSDrawingLayer.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSGroupListSymbol.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSParticleSprite.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"
#include "vorlen/graphics/VLSPlainList.h"
#include "vorlen/graphics/VLSPlainScrollSymbol.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/graphics/VLSSubProjectSprite.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/graphics/VLSTextEditLayer.h"
#include "vorlen/graphics/VLSTextLabel.h"
#include "vorlen/graphics/VLSTransitionSymbol.h"
#include "vorlen/graphics/VLSVideoLayer.h"
#include "vorlen/graphics/VLSWebViewLayer.h"
#include "vorlen/player/VLSBookControlAction.h"
#include "vorlen/player/VLSChangeProjectAction.h"
#include "vorlen/player/VLSPageMoveAction.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSParticleHolder.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSSlicedAudioHolder.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"
#include "vorlen/resources/VLSVideoHolder.h"
#include "vorlen/scripts/VLSArithmaticNode.h"
#include "vorlen/scripts/VLSArrayInitializerNode.h"
#include "vorlen/scripts/VLSArrayValue.h"
#include "vorlen/scripts/VLSAssignmentNode.h"
#include "vorlen/scripts/VLSBlockVariableNode.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSBreakNode.h"
#include "vorlen/scripts/VLSCallerNode.h"
#include "vorlen/scripts/VLSContinueNode.h"
#include "vorlen/scripts/VLSDeleteNode.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSIfElseNode.h"
#include "vorlen/scripts/VLSLoopNode.h"
#include "vorlen/scripts/VLSMemberVariableNode.h"
#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSNullValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectInitializerNode.h"
#include "vorlen/scripts/VLSObjectValue.h"
#include "vorlen/scripts/VLSRandomFunc.h"
#include "vorlen/scripts/VLSRandomNumberValue.h"
#include "vorlen/scripts/VLSReturnNode.h"
#include "vorlen/scripts/VLSSequenceNode.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSSwitchNode.h"
#include "vorlen/scripts/VLSThisNode.h"
#include "vorlen/scripts/VLSUnaryOperationNode.h"
#include "vorlen/scripts/VLSUndefinedValue.h"
#include "vorlen/scripts/VLSValueNode.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"
#include "vorlen/scripts/VLSVariableConvertObserver.h"
#include "vorlen/scripts/VLSVariableDependencyObserver.h"
#include "vorlen/scripts/VLSVariableRangeAction.h"
#include "vorlen/tables/VLSImageMaskAction.h"
#include "vorlen/tables/VLSImportCameraAction.h"
#include "vorlen/tables/VLSImportPhotoLibraryAction.h"
#include "vorlen/tables/VLSImportVoiceRecordingAction.h"
#include "vorlen/tables/VLSScreenCaptureAction.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableAction.h"
#include "vorlen/tables/VLSTableItemBGMAction.h"
#include "vorlen/tables/VLSTableItemSprite.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace vorlen {

namespace {

// Every class code with its class name, in table order. Classes that exist carry their maker
// (make<T> for resources, a pool function for script values); the rest create nothing.
constexpr VLSClassFactory::Entry kEntries[] = {
    // Graphics.
    {1000, "VLSResource", &VLSClassFactory::make<VLSResource>, nullptr},
    {1001, "VLSSymbol", &VLSClassFactory::make<VLSSymbol>, nullptr},
    {1002, "VLSGraphic", &VLSClassFactory::make<VLSGraphic>, nullptr},
    {1003, "VLSGraphicGroup", &VLSClassFactory::make<VLSGraphicGroup>, nullptr},
    {1004, "VLSSprite", &VLSClassFactory::make<VLSSprite>, nullptr},
    {1005, "VLSSymbolSprite", &VLSClassFactory::make<VLSSymbolSprite>, nullptr},
    {1006, "VLSTransitionSymbol", &VLSClassFactory::make<VLSTransitionSymbol>, nullptr},
    {1007, "VLSParticleSprite", &VLSClassFactory::make<VLSParticleSprite>, nullptr},
    {1008, "VLSPlainList", &VLSClassFactory::make<VLSPlainList>, nullptr},
    {1009, "VLSClipLayer", &VLSClassFactory::make<VLSClipLayer>, nullptr},
    {1010, "VLSPhysicsLayer", &VLSClassFactory::make<VLSPhysicsLayer>, nullptr},
    {1011, "VLSPage", &VLSClassFactory::make<VLSPage>, nullptr},
    {1012, "VLSDrawingLayer", &VLSClassFactory::make<VLSDrawingLayer>, nullptr},
    {1013, "VLSVideoLayer", &VLSClassFactory::make<VLSVideoLayer>, nullptr},
    {1014, "VLSTextLabel", &VLSClassFactory::make<VLSTextLabel>, nullptr},
    {1015, "VLSWebViewLayer", &VLSClassFactory::make<VLSWebViewLayer>, nullptr},
    {1016, "VLSTableItemSprite", &VLSClassFactory::make<VLSTableItemSprite>, nullptr},
    {1017, "VLSSubProjectSprite", &VLSClassFactory::make<VLSSubProjectSprite>, nullptr},
    {1018, "VLSGroupListSymbol", &VLSClassFactory::make<VLSGroupListSymbol>, nullptr},
    {1019, "VLSPlainScrollSymbol", &VLSClassFactory::make<VLSPlainScrollSymbol>, nullptr},
    {1020, "VLSTextEditLayer", &VLSClassFactory::make<VLSTextEditLayer>, nullptr},
    {1021, "VLSAdmobLayer", &VLSClassFactory::make<VLSAdmobLayer>, nullptr},
    // Actions and observers.
    {2001, "VLSAction", &VLSClassFactory::make<VLSAction>, nullptr},
    {2002, "VLSActionGroup", &VLSClassFactory::make<VLSActionGroup>, nullptr},
    {2003, "VLSAudioAction", &VLSClassFactory::make<VLSAudioAction>, nullptr},
    {2004, "VLSLinkerAction", &VLSClassFactory::make<VLSLinkerAction>, nullptr},
    {2005, "VLSSymbolLinkerAction", &VLSClassFactory::make<VLSSymbolLinkerAction>, nullptr},
    {2006, "VLSTileMoveAction", &VLSClassFactory::make<VLSTileMoveAction>, nullptr},
    {2007, "VLSTouchFollowAction", &VLSClassFactory::make<VLSTouchFollowAction>, nullptr},
    {2008, "VLSHitTestAction", &VLSClassFactory::make<VLSHitTestAction>, nullptr},
    {2009, "VLSTouchEnableAction", &VLSClassFactory::make<VLSTouchEnableAction>, nullptr},
    {2010, "VLSPageMoveAction", &VLSClassFactory::make<VLSPageMoveAction>, nullptr},
    {2011, "VLSInstantFadeAction", &VLSClassFactory::make<VLSInstantFadeAction>, nullptr},
    {2012, "VLSInstantMoveAction", &VLSClassFactory::make<VLSInstantMoveAction>, nullptr},
    {2013, "VLSInstantRotationAction", &VLSClassFactory::make<VLSInstantRotationAction>, nullptr},
    {2014, "VLSInstantScaleAction", &VLSClassFactory::make<VLSInstantScaleAction>, nullptr},
    {2015, "VLSInstantSkewAction", &VLSClassFactory::make<VLSInstantSkewAction>, nullptr},
    {2016, "VLSVisibilityAction", &VLSClassFactory::make<VLSVisibilityAction>, nullptr},
    {2017, "VLSFadeAction", &VLSClassFactory::make<VLSFadeAction>, nullptr},
    {2018, "VLSMoveAction", &VLSClassFactory::make<VLSMoveAction>, nullptr},
    {2019, "VLSRotationAction", &VLSClassFactory::make<VLSRotationAction>, nullptr},
    {2020, "VLSScaleAction", &VLSClassFactory::make<VLSScaleAction>, nullptr},
    {2021, "VLSSkewAction", &VLSClassFactory::make<VLSSkewAction>, nullptr},
    {2022, "VLSAnchor", nullptr, nullptr},
    {2023, "VLSBezierMoveAction", &VLSClassFactory::make<VLSBezierMoveAction>, nullptr},
    {2024, "VLSAnimateAction", &VLSClassFactory::make<VLSAnimateAction>, nullptr},
    {2025, "VLSFuncCallAction", &VLSClassFactory::make<VLSFuncCallAction>, nullptr},
    {2026, "VLSExclusiveLinkersGroup", &VLSClassFactory::make<VLSExclusiveLinkersGroup>, nullptr},
    {2027, "VLSGlobalLinkerAction", &VLSClassFactory::make<VLSGlobalLinkerAction>, nullptr},
    {2028, "VLSListItemScrollAction", &VLSClassFactory::make<VLSListItemScrollAction>, nullptr},
    {2029, "VLSSoundEffectAction", &VLSClassFactory::make<VLSSoundEffectAction>, nullptr},
    {2030, "VLSBGMAction", &VLSClassFactory::make<VLSBGMAction>, nullptr},
    {2031, "VLSOpenURLAction", &VLSClassFactory::make<VLSOpenURLAction>, nullptr},
    {2032, "VLSBookControlAction", &VLSClassFactory::make<VLSBookControlAction>, nullptr},
    {2033, "VLSDrawingAction", &VLSClassFactory::make<VLSDrawingAction>, nullptr},
    {2034, "VLSSymbolControlAction", &VLSClassFactory::make<VLSSymbolControlAction>, nullptr},
    {2035, "VLSPenChangeAction", &VLSClassFactory::make<VLSPenChangeAction>, nullptr},
    {2036, "VLSVideoAction", &VLSClassFactory::make<VLSVideoAction>, nullptr},
    {2037, "VLSReplicateGraphicAction", &VLSClassFactory::make<VLSReplicateGraphicAction>, nullptr},
    {2038, "VLSNotificationAction", &VLSClassFactory::make<VLSNotificationAction>, nullptr},
    {2039, "VLSVariableBindingAction", &VLSClassFactory::make<VLSVariableBindingAction>, nullptr},
    {2040, "VLSVariableMoveAction", &VLSClassFactory::make<VLSVariableMoveAction>, nullptr},
    {2041, "VLSVariableFadeAction", &VLSClassFactory::make<VLSVariableFadeAction>, nullptr},
    {2042, "VLSVariableRotationAction", &VLSClassFactory::make<VLSVariableRotationAction>, nullptr},
    {2043, "VLSVariableScaleAction", &VLSClassFactory::make<VLSVariableScaleAction>, nullptr},
    {2044, "VLSVariableSkewAction", &VLSClassFactory::make<VLSVariableSkewAction>, nullptr},
    {2045, "VLSVariableBezierMoveAction", &VLSClassFactory::make<VLSVariableBezierMoveAction>,
     nullptr},
    {2046, "VLSVariableInstantFadeAction", &VLSClassFactory::make<VLSVariableInstantFadeAction>,
     nullptr},
    {2047, "VLSVariableInstantMoveAction", &VLSClassFactory::make<VLSVariableInstantMoveAction>,
     nullptr},
    {2048, "VLSVariableInstantRotationAction",
     &VLSClassFactory::make<VLSVariableInstantRotationAction>, nullptr},
    {2049, "VLSVariableInstantScaleAction", &VLSClassFactory::make<VLSVariableInstantScaleAction>,
     nullptr},
    {2050, "VLSVariableInstantSkewAction", &VLSClassFactory::make<VLSVariableInstantSkewAction>,
     nullptr},
    {2051, "VLSScreenCaptureAction", &VLSClassFactory::make<VLSScreenCaptureAction>, nullptr},
    {2052, "VLSChangeProjectAction", &VLSClassFactory::make<VLSChangeProjectAction>, nullptr},
    {2053, "VLSGroupHitTestAction", &VLSClassFactory::make<VLSGroupHitTestAction>, nullptr},
    {2054, "VLSVariableRangeAction", &VLSClassFactory::make<VLSVariableRangeAction>, nullptr},
    {2055, "VLSVariableDependencyObserver", &VLSClassFactory::make<VLSVariableDependencyObserver>,
     nullptr},
    {2056, "VLSVariableConvertObserver", &VLSClassFactory::make<VLSVariableConvertObserver>,
     nullptr},
    {2058, "VLSImportPhotoLibraryAction", &VLSClassFactory::make<VLSImportPhotoLibraryAction>,
     nullptr},
    {2059, "VLSImportCameraAction", &VLSClassFactory::make<VLSImportCameraAction>, nullptr},
    {2060, "VLSScreenCaptureAction", &VLSClassFactory::make<VLSScreenCaptureAction>, nullptr},
    {2061, "VLSTableAction", &VLSClassFactory::make<VLSTableAction>, nullptr},
    {2062, "VLSTableItemBGMAction", &VLSClassFactory::make<VLSTableItemBGMAction>, nullptr},
    {2063, "VLSImportVoiceRecordingAction", &VLSClassFactory::make<VLSImportVoiceRecordingAction>,
     nullptr},
    {2064, "VLSImageMaskAction", &VLSClassFactory::make<VLSImageMaskAction>, nullptr},
    // Media holders and tables.
    {3001, "VLSAudioHolder", &VLSClassFactory::make<VLSAudioHolder>, nullptr},
    {3002, "VLSImageHolder", &VLSClassFactory::make<VLSImageHolder>, nullptr},
    {3003, "VLSSpriteSheetHolder", &VLSClassFactory::make<VLSSpriteSheetHolder>, nullptr},
    {3004, "VLSParticleHolder", &VLSClassFactory::make<VLSParticleHolder>, nullptr},
    {3005, "VLSVideoHolder", &VLSClassFactory::make<VLSVideoHolder>, nullptr},
    {3006, "VLSSlicedAudioHolder", &VLSClassFactory::make<VLSSlicedAudioHolder>, nullptr},
    {3007, "VLSTable", &VLSClassFactory::make<VLSTable>, nullptr},
    // Script syntax-tree nodes.
    {4001, "VLSNode", &VLSClassFactory::make<VLSNode>, nullptr},
    {4002, "VLSArithmaticNode", &VLSClassFactory::make<VLSArithmaticNode>, nullptr},
    {4003, "VLSAssignmentNode", &VLSClassFactory::make<VLSAssignmentNode>, nullptr},
    {4004, "VLSSequenceNode", &VLSClassFactory::make<VLSSequenceNode>, nullptr},
    {4005, "VLSValueNode", &VLSClassFactory::make<VLSValueNode>, nullptr},
    {4006, "VLSUnaryOperationNode", &VLSClassFactory::make<VLSUnaryOperationNode>, nullptr},
    {4007, "VLSBlockVariableNode", &VLSClassFactory::make<VLSBlockVariableNode>, nullptr},
    {4008, "VLSMemberVariableNode", &VLSClassFactory::make<VLSMemberVariableNode>, nullptr},
    {4009, "VLSDeleteNode", &VLSClassFactory::make<VLSDeleteNode>, nullptr},
    {4010, "VLSBreakNode", &VLSClassFactory::make<VLSBreakNode>, nullptr},
    {4011, "VLSContinueNode", &VLSClassFactory::make<VLSContinueNode>, nullptr},
    {4012, "VLSReturnNode", &VLSClassFactory::make<VLSReturnNode>, nullptr},
    {4013, "VLSCallerNode", &VLSClassFactory::make<VLSCallerNode>, nullptr},
    {4014, "VLSIfElseNode", &VLSClassFactory::make<VLSIfElseNode>, nullptr},
    {4015, "VLSSwitchNode", &VLSClassFactory::make<VLSSwitchNode>, nullptr},
    {4016, "VLSLoopNode", &VLSClassFactory::make<VLSLoopNode>, nullptr},
    {4017, "VLSFuncBodyNode", &VLSClassFactory::make<VLSFuncBodyNode>, nullptr},
    {4018, "VLSArrayInitializerNode", &VLSClassFactory::make<VLSArrayInitializerNode>, nullptr},
    {4019, "VLSObjectInitializerNode", &VLSClassFactory::make<VLSObjectInitializerNode>, nullptr},
    {4020, "VLSThisNode", &VLSClassFactory::make<VLSThisNode>, nullptr},
    {4021, "VLSRandomFunc", &VLSClassFactory::make<VLSRandomFunc>, nullptr},
    // Script values (not resources).
    {5001, "VLSObjectValue", nullptr, &VLSClassFactory::makeValue<VLSObjectValue>},
    {5002, "VLSBooleanValue", nullptr, &VLSClassFactory::makeValue<VLSBooleanValue>},
    {5003, "VLSNumberValue", nullptr, &VLSClassFactory::makeValue<VLSNumberValue>},
    {5004, "VLSStringValue", nullptr, &VLSClassFactory::makeValue<VLSStringValue>},
    {5005, "VLSNullValue", nullptr, &VLSClassFactory::makeValue<VLSNullValue>},
    {5006, "VLSUndefinedValue", nullptr, &VLSClassFactory::makeValue<VLSUndefinedValue>},
    {5007, "VLSArrayValue", nullptr, &VLSClassFactory::makeValue<VLSArrayValue>},
    {5008, "VLSFuncValue", nullptr, &VLSClassFactory::makeValue<VLSFuncValue>},
    {5009, "VLSRandomNumberValue", nullptr, &VLSClassFactory::makeValue<VLSRandomNumberValue>},
};

} // namespace

// Gives callers a view for walking the whole table, including rows that create nothing: 2022 has a
// name but two null makers. Code that loops over the span has to test makeResource and makeValue
// before calling either one.
std::span<const VLSClassFactory::Entry> VLSClassFactory::entries() {
    // The array converts to a span without copying, and its length comes from the array's type, so
    // a new row is included with no count to update. The rows have static storage, so the view
    // stays valid for the life of the process and owns nothing.
    return kEntries;
}

// Scans from the first row and compares codes for equality, so a gap in the numbering gives null
// and not a neighbouring row: 2057 lies between 2056 and 2058 and has no row. The result does not
// depend on the rows being sorted. If a code were listed twice, the first row would win, the
// opposite of the name map, where the later row wins. A non-null result proves that the code is
// listed, not that it can create something.
const VLSClassFactory::Entry* VLSClassFactory::entryForClassCode(std::uint32_t code) {
    // 2051 and 2060 share a name but not a code, so each code has exactly one entry.
    const auto it = std::find_if(std::begin(kEntries), std::end(kEntries),
                                 [code](const Entry& e) { return e.code == code; });
    // The end test has to come first, because dereferencing the end position is undefined. The
    // pointer leads into the constant table itself, so callers may keep it for as long as they
    // like and must not free it.
    return it == std::end(kEntries) ? nullptr : &*it;
}

// Matches the whole name exactly, including upper and lower case. A code other than 0 does not
// promise an object: "VLSAnchor" gives 2022, whose row has no maker. Translating a code to its
// name and back need not give the same code either: 2051 becomes "VLSScreenCaptureAction", which
// comes back as 2060.
std::uint32_t VLSClassFactory::classCodeForClassName(std::string_view name) {
    // Built once, in table order, so that a name listed twice keeps its later code. Never
    // destroyed, so it stays usable while static objects are torn down.
    static const auto* map = [] {
        // The keys are std::string copies of the table's names, so hashing and comparing work on
        // the text. With the const char pointers themselves as keys, the map would compare
        // addresses, and an equal name stored elsewhere would not be found.
        auto* built = new std::unordered_map<std::string, std::uint32_t>();
        // The assignment through operator[] is what lets the later row win: 2051 is stored first
        // under "VLSScreenCaptureAction", then 2060 overwrites it. With emplace or insert the
        // first code would stay, and the name would give 2051. The order of rows that share a name
        // is therefore part of the behaviour, and the map ends up with one key fewer than the
        // table has rows.
        for (const Entry& entry : kEntries)
            (*built)[entry.name] = entry.code;
        // The result is stored as a pointer to const, so once this lambda returns the map is only
        // read. The lambda runs on the first call alone; later calls go straight to the lookup.
        return built;
    }();
    // The map's default hash and comparison accept std::string keys, not views, so the view is
    // copied into a temporary string for each lookup. The copy uses the view's own length, so the
    // caller's text needs no terminating null. An empty name is looked up like any other and is
    // not found.
    const auto it = map->find(std::string(name));
    // 0 can stand for "not found" because the lowest code in the table is 1000. The result can
    // also be passed on unchecked: entryForClassCode(0) finds no row, so allocForClassCode(0)
    // gives null.
    return it == map->end() ? 0 : it->second;
}

// The result points to the string literal held by the row, so it lives as long as the process and
// must not be freed. A name comes back for rows without a maker too, so it cannot be used to tell
// whether the class can be created; isResourceCode answers that for resources.
const char* VLSClassFactory::classNameForClassCode(std::uint32_t code) {
    const Entry* entry = entryForClassCode(code);
    // An unlisted code gives null and not an empty string, so a caller has to test the result
    // before building a std::string from it, which is undefined for a null pointer.
    return entry ? entry->name : nullptr;
}

// Each call runs the maker again and gives a separate object; the factory keeps no pointer to it,
// so the caller is responsible for it. The object starts without project data. The constructor of
// VLSImageHolder, for example, skips initWithProperties when its properties are null, so a caller
// that has properties must hand them over afterwards.
VLSResource* VLSClassFactory::allocForClassCode(std::uint32_t code) {
    const Entry* entry = entryForClassCode(code);
    // The order of the tests matters: the row must exist before its maker is read, and the maker
    // must be non-null before it is called. Code 3002 passes both and runs make<VLSImageHolder>;
    // 2057 stops at the first test, while 2022 and 5003 stop at the second.
    return entry && entry->makeResource ? entry->makeResource() : nullptr;
}

// The counterpart of allocForClassCode for script values. The reference was detached from its
// smart pointer in makeValue, so nothing releases it automatically: the caller has to take it
// over, or the value is never given back.
VLSObjectValue* VLSClassFactory::allocValueForClassCode(std::uint32_t code) {
    const Entry* entry = entryForClassCode(code);
    // The row's maker decides, not a comparison with kFirstValueCode and kLastValueCode, so a new
    // value row works here as soon as it has one. Code 5003 yields a VLSNumberValue; 3002 has a
    // row but no value maker and yields null.
    return entry && entry->makeValue ? entry->makeValue() : nullptr;
}

// Answers from the table alone, without creating an object, so it can be asked before
// allocForClassCode. It is false for the script values 5001-5009, although allocValueForClassCode
// can create those.
bool VLSClassFactory::isResourceCode(std::uint32_t code) {
    const Entry* entry = entryForClassCode(code);
    // This is the same condition that allocForClassCode uses to decide whether to call the maker.
    // The two must change together, or a code reported as creatable could still give null.
    return entry && entry->makeResource;
}

} // namespace vorlen
