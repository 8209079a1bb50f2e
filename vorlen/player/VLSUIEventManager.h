#pragma once

// The registry that names the host's native views: each external view graphic takes a UI code
// here, and the host's reports about a view (a touch began or ended on it, its text edit
// finished) come back by that code and are handed to the graphic.
//
// Codes run from 1 to kVLSUICodeMax; the all-ones value means "no code" (an external view that
// has none yet). The counter only advances: a freed code is handed out again only after the
// counter has wrapped around past kVLSUICodeMax back to 1.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vorlen {

class VLSGraphic;

// The value of a UI code that names no view.
inline constexpr std::uint32_t kVLSNoUICode = 0xFFFFFFFFu;

class VLSUIEventManager {
public:
    // Touch events passed to a graphic's touchUI.
    static constexpr int kTouchBegan = 0;
    static constexpr int kTouchEnded = 1;

    // The shared manager, created on first use; it lives for the process.
    static VLSUIEventManager* sharedUIEventManager();
    // touchBeganForUICode / touchEndedForUICode on the shared manager (the host's entry points
    // call these).
    static void forwardTouchBeganForUICode(std::uint32_t code);
    static void forwardTouchEndedForUICode(std::uint32_t code);

    // An empty registry whose counter stands at lastCode (the next code handed out is the first
    // free one after it).
    explicit VLSUIEventManager(std::uint32_t lastCode = 0);
    VLSUIEventManager(const VLSUIEventManager&) = delete;
    VLSUIEventManager& operator=(const VLSUIEventManager&) = delete;
    virtual ~VLSUIEventManager();

    // Advances the counter to the next code that names no graphic, registers the graphic under
    // it (not retained) and returns it. kVLSNoUICode for a null graphic or when every code is
    // taken.
    std::uint32_t getNewUICode(VLSGraphic* graphic);
    // The code no longer names a graphic.
    void removeUICode(std::uint32_t code);
    // The graphic registered under the code, or null.
    VLSGraphic* getGraphicForUICode(std::uint32_t code) const;
    std::uint32_t getLastUICode() const { return m_lastCode; }
    std::size_t getRegisteredCount() const { return m_graphics.size(); }

    // When a graphic is registered under the code: its touchUI(code, kTouchBegan) or
    // touchUI(code, kTouchEnded). Nothing otherwise.
    void touchBeganForUICode(std::uint32_t code);
    void touchEndedForUICode(std::uint32_t code);
    // When a graphic is registered under the code: its didCompleteEdit(text). Nothing
    // otherwise.
    void sendCompleteEditTextMessage(std::uint32_t code, const std::string& text);

protected:
    // Hands a report to the graphic registered under the code: a touch to its touchUI (external
    // view layers trigger their linkers), a finished edit to a text-edit layer's
    // didCompleteEdit (any other graphic ignores it).
    virtual void deliverTouchUI(VLSGraphic* graphic, std::uint32_t code, int event);
    virtual void deliverCompleteEdit(VLSGraphic* graphic, std::uint32_t code,
                                     const std::string& text);

private:
    std::unordered_map<std::uint32_t, VLSGraphic*> m_graphics;
    std::uint32_t m_lastCode = 0;
};

} // namespace vorlen
