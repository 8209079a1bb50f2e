/*
 * Carries values between a script variable and a graphic, video, text or sound property. After
 * loading, one side is copied to the other as the direction flag says; later, didChangeVariable
 * pushes the variable outward through applyToGraphic, and updateVariable reads the property and
 * writes the variable. m_applying blocks the second path while the first is running, and passing
 * this binding as initiator keeps the written variable from calling it back. Both paths branch on
 * the binding type, so a new type needs a case in each.
 */
#include "vorlen/scripts/VLSVariableBindingAction.h"

#include "engine/audio/SimAudio.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGroupListSymbol.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSTextEditLayer.h"
#include "vorlen/graphics/VLSTextLabel.h"
#include "vorlen/graphics/VLSVideoLayer.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSExpression.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableNode.h"
#include "vorlen/tables/VLSTableItemSprite.h"

#include <cmath>

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableBindingAction)

VLSVariableBindingAction::VLSVariableBindingAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableBindingAction::initWithProperties(properties);
}

bool VLSVariableBindingAction::initWithProperties(VLSCodeDictionary* properties) {
    // The base reads first, so that a variable node id given under 401 replaces the one it took
    // from 301.
    VLSVariableObserver::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyTargetGraphicId))
        m_targetGraphicId = VLSNumber::indexWithNumber(id);
    if (VLSNumber* id = properties->numberFor(kPropertyBindingVariableNodeId))
        setVariableNodeId(VLSNumber::indexWithNumber(id));
    if (VLSNumber* type = properties->numberFor(kPropertyBindingType))
        m_bindingType = type->getUnsignedInteger();
    if (VLSNumber* scale = properties->numberFor(kPropertyScale))
        m_scale = scale->getFloat();
    if (VLSNumber* offset = properties->numberFor(kPropertyOffset))
        m_offset = offset->getFloat();
    if (VLSNumber* drives = properties->numberFor(kPropertyVariableDrivesGraphic))
        m_variableDrivesGraphic = drives->getBoolean();
    return true;
}

unsigned VLSVariableBindingAction::getActionType() const {
    return 1;
}

// Only a successful lookup is remembered: while the result is null, the next call tries again. It
// is also null when the id names a resource that is not a graphic.
VLSGraphic* VLSVariableBindingAction::getTargetGraphic() {
    if (!m_targetGraphic) {
        if (m_targetGraphicId == kNoIndex)
            m_targetGraphic = getParentSymbol();
        else
            m_targetGraphic = dynamic_cast<VLSGraphic*>(containerResource(m_targetGraphicId));
    }
    return m_targetGraphic;
}

void VLSVariableBindingAction::didFinishLoadingPhase() {
    VLSVariableObserver::didFinishLoadingPhase();
    // Done before the first transfer of a value, in either direction.
    if (VLSGraphic* graphic = getTargetGraphic())
        graphic->addVariableBindingActionForType(this, m_bindingType);
    if (m_variableDrivesGraphic) {
        // The starting value takes the same route as a later change, guard included. If the
        // evaluation gives no value, the graphic keeps its state.
        if (VLSValueRef value = VLSExpression::evaluate(getVariableNode(), getParentSymbol()))
            didChangeVariable(value.get());
    } else {
        updateVariable(false);
    }
}

// With scale 2 and offset 10, a variable of 100 gives 100 / 2 - 10 = 40.
float VLSVariableBindingAction::graphicValueForVariable(double v) const {
    // Decision: a scale of 0 would divide by zero; it counts as 1.
    const double s = m_scale == 0.0f ? 1.0 : m_scale;
    // A percentage becomes a 0 to 255 level: 50 with scale 1 and offset 0 gives 127.5.
    if (m_bindingType == kOpacity)
        return static_cast<float>(v / s * 2.55 - m_offset);
    // A percentage becomes a fraction: 50 with scale 1 and offset 0 gives 0.5.
    if (m_bindingType == kEffectsVolume || m_bindingType == kMusicVolume)
        return static_cast<float>(v / s / 100.0 - m_offset);
    return static_cast<float>(v / s - m_offset);
}

// A missing manager, music action or audio holder gives 0, which both callers must test for before
// they divide by the duration or seek with it.
double VLSVariableBindingAction::currentMusicDuration() const {
    VLSResourceManager* manager = getResourceManager();
    VLSBGMAction* music = manager ? manager->getCurrentBGMAction() : nullptr;
    VLSAudioHolder* holder = music ? music->getAudioHolder() : nullptr;
    return holder ? holder->getDuration() : 0.0;
}

void VLSVariableBindingAction::didChangeVariable(VLSObjectValue* value) {
    VLSGraphic* graphic = getTargetGraphic();
    if (!value)
        return;
    // The node reports the change back to its graphic; that report must not write a rounded
    // copy of the value back into the variable.
    const bool wasApplying = m_applying;
    m_applying = true;
    applyToGraphic(graphic, value);
    // Restoring the earlier state instead of clearing the flag keeps the guard up when this call
    // is nested in another one on the same binding.
    m_applying = wasApplying;
}

// The order of the branches matters: rows and text work on the raw value, the next group needs the
// scaled number p but no scene node, and the rest need the graphic's movable node. A null graphic
// makes the casts fail, so those types do nothing, while the sound types work without one.
void VLSVariableBindingAction::applyToGraphic(VLSGraphic* graphic, VLSObjectValue* value) {
    if (m_bindingType == kTableRow) {
        if (auto* sprite = dynamic_cast<VLSTableItemSprite*>(graphic)) {
            VLSNumberValue form;
            value->getNumberValue(&form);
            // Scale and offset are not applied: 3.9 selects row 3 and -3.9 row -3. The bound lies
            // just under the 64-bit limit, because converting a double outside that range is
            // undefined; such numbers and non-finite ones select row 0.
            const double row = std::trunc(form.getMagnitude());
            sprite->updateRowID(
                std::isfinite(row) && std::fabs(row) < 9.2e18 ? static_cast<std::int64_t>(row) : 0);
        }
        return;
    }
    if (m_bindingType == kText) {
        if (auto* label = dynamic_cast<VLSTextLabel*>(graphic))
            label->setRunningText(value->printed());
        else if (auto* edit = dynamic_cast<VLSTextEditLayer*>(graphic))
            edit->setRunningText(value->printed());
        return;
    }
    VLSNumberValue form;
    value->getNumberValue(&form);
    const float p = graphicValueForVariable(form.getMagnitude());
    if (m_bindingType == kVideoTime) {
        if (auto* video = dynamic_cast<VLSVideoLayer*>(graphic))
            video->seekVideoToTime(p);
        return;
    }
    if (m_bindingType == kMusicTime) {
        engine::SimAudio::shared().seekMusic(p);
        return;
    }
    if (m_bindingType == kMusicProgress) {
        // Halfway through a sound of 200 seconds, with scale 1 and offset 0: 50 * 200 / 100 = 100
        // seconds. The raw magnitude is used because p does not take the duration into account.
        const double duration = currentMusicDuration();
        const double s = m_scale == 0.0f ? 1.0 : m_scale;
        if (duration > 0.0)
            engine::SimAudio::shared().seekMusic(form.getMagnitude() * duration / 100.0 / s -
                                                 m_offset);
        return;
    }
    if (m_bindingType == kEffectsVolume) {
        engine::SimAudio::shared().setEffectsVolume(p);
        return;
    }
    if (m_bindingType == kGroupIndex) {
        // The group of that number, truncated toward zero, at the list's back speed.
        if (auto* groups = dynamic_cast<VLSGroupListSymbol*>(graphic))
            groups->scrollAtIndex(std::isfinite(p) ? VLSGraphic::truncateToInt(p) : 0,
                                  groups->getBackSpeed());
        return;
    }
    if (m_bindingType == kMusicVolume) {
        engine::SimAudio::shared().setMusicVolume(p);
        return;
    }
    // The types from here on act on the node; a graphic without one is left alone, even for
    // opacity, which is set on the graphic itself.
    engine::Node* node = graphic ? graphic->getMovableNode() : nullptr;
    if (!node)
        return;
    switch (m_bindingType) {
    case kPositionX:
        node->setPositionX(p);
        break;
    case kPositionY:
        node->setPositionY(p);
        break;
    case kScaleX:
        node->setScaleX(p);
        break;
    case kScaleY:
        node->setScaleY(p);
        break;
    case kRotation:
        node->setRotation(p);
        break;
    case kOpacity: {
        // Clamping comes before the cast because a negative float has no defined unsigned
        // conversion. 300 becomes 255 and 127.5 becomes 127; NaN and both infinities become 0, so
        // positive infinity does not mean fully opaque.
        const float clamped = std::isfinite(p) ? std::fmin(std::fmax(p, 0.0f), 255.0f) : 0.0f;
        graphic->setOpacity(static_cast<std::uint32_t>(clamped));
        graphic->updateAccOpacity();
        break;
    }
    case kSkewX:
        node->setSkewX(p);
        break;
    case kSkewY:
        node->setSkewY(p);
        break;
    case kZOrder:
        node->setZOrder(std::isfinite(p) ? static_cast<int>(p) : 0);
        // A changed z order can change which listener comes first, so the parent symbol is told
        // that its list is no longer in order.
        if (VLSSymbol* symbol = graphic->getParentSymbol())
            symbol->setListenersUnsorted(true);
        break;
    default:
        break;
    }
}

// Runs the variable's current number through the forward conversion and compares the results as
// floats. A variable of 0.1 thus matches a property of 0.1f, although the two differ as doubles. A
// variable that is not a finite number matches nothing.
bool VLSVariableBindingAction::variableGives(VLSVariableNode* variable, float property) {
    VLSValueRef current = VLSExpression::evaluate(variable, getParentSymbol());
    if (!current)
        return false;
    VLSNumberValue form;
    current->getNumberValue(&form);
    return form.isFinite() && graphicValueForVariable(form.getMagnitude()) == property;
}

// Reads the property named by the binding type, turns it back into variable units and writes it. A
// type whose source is missing returns early and leaves the variable as it was.
void VLSVariableBindingAction::updateVariable(bool notify) {
    // The graphic is reporting a change this binding is making. For opacity, a variable of 50 was
    // cut from 127.5 to 127, which would come back as about 49.8.
    if (m_applying)
        return;
    VLSVariableNode* variable = getVariableNode();
    VLSGraphic* graphic = getTargetGraphic();
    // A row sprite's row is never written back.
    if (!variable || m_bindingType == kTableRow)
        return;
    // Held as doubles so that the arithmetic below is not rounded to float before the value is
    // made.
    const double s = m_scale, o = m_offset;
    VLSValueRef value;
    if (m_bindingType == kText) {
        // A text edit writes even an empty text back (see VLSTextEditLayer).
        if (auto* edit = dynamic_cast<VLSTextEditLayer*>(graphic)) {
            value = VLSStringValue::newWithText(edit->getRunningText());
        } else {
            auto* label = dynamic_cast<VLSTextLabel*>(graphic);
            if (!label || label->getRunningText().empty())
                return;
            value = VLSStringValue::newWithText(label->getRunningText());
        }
    } else if (m_bindingType == kVideoTime) {
        auto* video = dynamic_cast<VLSVideoLayer*>(graphic);
        if (!video)
            return;
        value = VLSNumberValue::newWithDouble((video->getCurrentVideoTime() + o) * s);
    } else if (m_bindingType == kGroupIndex) {
        auto* groups = dynamic_cast<VLSGroupListSymbol*>(graphic);
        if (!groups)
            return;
        value = VLSNumberValue::newWithDouble(groups->getCurrentGroupIndex());
    } else if (m_bindingType == kMusicTime) {
        value =
            VLSNumberValue::newWithDouble((engine::SimAudio::shared().getMusicPosition() + o) * s);
    } else if (m_bindingType == kMusicProgress) {
        // Decision: a music of no known length has no progress; nothing is written (the
        // percentage would divide by zero).
        const double duration = currentMusicDuration();
        // Written as a negation so that a NaN duration is turned away as well.
        if (!(duration > 0.0))
            return;
        // At 50 seconds of a 200 second sound this is 25 percent.
        const double percent = engine::SimAudio::shared().getMusicPosition() * 100.0 / duration;
        value = VLSNumberValue::newWithDouble((percent + o) * s);
    } else if (m_bindingType == kEffectsVolume || m_bindingType == kMusicVolume) {
        const double volume = m_bindingType == kEffectsVolume
                                  ? engine::SimAudio::shared().getEffectsVolume()
                                  : engine::SimAudio::shared().getMusicVolume();
        value = VLSNumberValue::newWithDouble((volume * 100.0 + o) * s);
    } else {
        engine::Node* node = graphic ? graphic->getMovableNode() : nullptr;
        if (!node)
            return;
        double p;
        switch (m_bindingType) {
        case kPositionX:
            p = node->getPositionX();
            break;
        case kPositionY:
            p = node->getPositionY();
            break;
        case kScaleX:
            p = node->getScaleX();
            break;
        case kScaleY:
            p = node->getScaleY();
            break;
        case kRotation:
            p = node->getRotation();
            break;
        case kOpacity:
            // Opacity needs its own formula, so the value is made here; a set value makes the
            // comparison and the general formula after the switch stand aside, and p is given 0
            // just to be initialized.
            value = VLSNumberValue::newWithDouble((graphic->getOpacity() + o) / 2.55 * s);
            p = 0;
            break;
        case kSkewX:
            p = node->getSkewX();
            break;
        case kSkewY:
            p = node->getSkewY();
            break;
        case kZOrder:
            p = node->getZOrder();
            break;
        default:
            return;
        }
        // Decision: when the variable already gives this very property value (the node has just
        // taken the variable's value, at the page's start or from a change), nothing is written
        // back: the float round trip would turn an exact 3 into 2.9999999 and make conditions
        // on the variable fail.
        if (!value && variableGives(variable, static_cast<float>(p)))
            return;
        // The inverse of the general forward formula: a property of 40 with scale 2 and offset 10
        // gives (40 + 10) * 2 = 100.
        if (!value)
            value = VLSNumberValue::newWithDouble((p + o) * s);
    }
    // With notify set, the variable's other observers hear of the change, but this binding, as the
    // initiator, is left out.
    variable->writeValue(value.get(), this, notify);
}

} // namespace vorlen
