#pragma once

// An instant call that goes to another page of the running project: a named page, the text of a
// script expression, or the page after or before the current one in the project's page order
// (wrapping around). Before asking the page controller it sets the controller's snapshot and
// show-progress flags and plays its sound effect once. The transition lasts the action's
// duration (206).
//
// Properties (after those of VLSInstantCallAction): 502 target page, 501 prologue delay, 503
// transition type, 508 target kind, 509 expression node (index), 504 a string the player does
// not use, 505 snapshot, 506 show progress, 507 sound effect (index of an audio holder in the
// manager's table).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>
#include <utility>

namespace vorlen {

class VLSAudioHolder;
class VLSPageController;
class VLSResource;

class VLSPageMoveAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyPrologueDelay = 501;
    static constexpr std::uint32_t kPropertyTargetPage = 502;
    static constexpr std::uint32_t kPropertyTransitionType = 503;
    static constexpr std::uint32_t kPropertyUnused = 504;
    static constexpr std::uint32_t kPropertySnapshot = 505;
    static constexpr std::uint32_t kPropertyShowProgress = 506;
    static constexpr std::uint32_t kPropertySoundEffect = 507;
    static constexpr std::uint32_t kPropertyTargetKind = 508;
    static constexpr std::uint32_t kPropertyExpressionNode = 509;

    // Target kinds (508); any other value means the target page string.
    static constexpr std::uint32_t kTargetPageName = 0;
    static constexpr std::uint32_t kTargetExpression = 1;
    static constexpr std::uint32_t kTargetNextPage = 2;
    static constexpr std::uint32_t kTargetPreviousPage = 3;

    static constexpr float kDefaultPrologueDelay = 0.8f;

    explicit VLSPageMoveAction(VLSCodeDictionary* properties = nullptr);
    ~VLSPageMoveAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Kind 1.
    unsigned getActionType() const override;
    // Target empty: nothing. Otherwise the controller's flags, the sound effect, then go().
    void actionCall() override;

    // Virtual operations added after actionCall.
    // The audio holder at the sound-effect index of the resource manager, or none.
    virtual VLSAudioHolder* getSoundEffect();

    // The target name into out (emptied first); empty when there is none.
    void evaluateTargetPage(std::string* out);
    // The resource manager's resource at the expression-node index, or none.
    VLSResource* getExpressionNode();
    // The text of an expression node's value; true when it could be evaluated (kind 1 has no
    // target otherwise).
    virtual bool evaluateExpressionText(VLSResource* node, std::string& text);

    std::uint32_t getTargetKind() const { return m_targetKind; }
    void setTargetKind(std::uint32_t kind) { m_targetKind = kind; }
    const std::string& getTargetPage() const { return m_targetPage; }
    void setTargetPage(std::string page) { m_targetPage = std::move(page); }
    std::uint32_t getExpressionNodeId() const { return m_expressionNodeId; }
    void setExpressionNodeId(std::uint32_t id) { m_expressionNodeId = id; }
    float getPrologueDelay() const { return m_prologueDelay; }
    void setPrologueDelay(float delay) { m_prologueDelay = delay; }
    std::uint32_t getTransitionType() const { return m_transitionType; }
    void setTransitionType(std::uint32_t type) { m_transitionType = type; }
    const std::string& getUnusedText() const { return m_unusedText; }
    bool isSnapshot() const { return m_snapshot; }
    void setSnapshot(bool snapshot) { m_snapshot = snapshot; }
    bool isShowProgress() const { return m_showProgress; }
    void setShowProgress(bool show) { m_showProgress = show; }
    std::uint32_t getSoundEffectId() const { return m_soundEffectId; }
    void setSoundEffectId(std::uint32_t id) { m_soundEffectId = id; }

protected:
    // The last step of actionCall: the controller's gotoPage.
    virtual void go(VLSPageController* controller, const std::string& target);

private:
    std::uint32_t m_targetKind = kTargetPageName;
    std::string m_targetPage;
    std::uint32_t m_expressionNodeId = kNoIndex;
    float m_prologueDelay = kDefaultPrologueDelay;
    std::uint32_t m_transitionType = 0;
    std::string m_unusedText;
    bool m_snapshot = false;
    bool m_showProgress = false;
    std::uint32_t m_soundEffectId = kNoIndex;
};

} // namespace vorlen
