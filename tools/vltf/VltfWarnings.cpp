/*
 * Judges resources from their raw property dictionaries, without building the live objects: class
 * questions go to one cached prototype per class code, and the rest is read as numbers and index
 * lists. A symbol is checked in two passes, since an entry may be named by a later one: first the
 * table is gathered into lookups (entries by index, listener ids, started group ids), then each
 * gathered entry is tested against them. Page moves share one check between symbols and project
 * resources. Results are only appended to the caller's vectors, so several files can share one
 * pair.
 */
#include "tools/vltf/VltfWarnings.h"

#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSAnimateAction.h"
#include "vorlen/actions/VLSFadeAction.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/player/VLSPageMoveAction.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResource.h"

#include <set>

namespace vorlen::tools {

namespace {

// Positions are counted from 0 in the table and printed from 1, so position 4 reads "resource #5".
std::string label(std::size_t position, VLSCodeDictionary* properties) {
    std::string text = "resource #" + std::to_string(position + 1);
    if (VLSString* name = properties->stringFor(VLSResource::kPropertyName))
        text += " (\"" + name->getString() + "\")";
    return text;
}

// Gives 0 when the code yields no number. Callers rely on 0 meaning "none": no entry is ever
// stored under index 0, so looking it up simply misses.
std::uint32_t number(VLSCodeDictionary* properties, std::uint32_t code) {
    VLSNumber* n = properties->numberFor(code);
    return n ? n->getUnsignedInteger() : 0;
}

// The ids of an index list ("2,5,9"), as written.
std::vector<unsigned> ids(VLSCodeDictionary* properties, std::uint32_t code) {
    std::vector<unsigned> list;
    // Without a string the list stays empty, so callers can loop over it or test empty() with no
    // null check.
    if (VLSString* text = properties->stringFor(code))
        text->getIndexes(list);
    return list;
}

} // namespace

VLSResource* VltfWarnings::prototype(std::uint32_t code) {
    auto it = m_prototypes.find(code);
    // Whatever the factory returns is kept, even a null; the dynamic_cast in is<T>() then yields
    // null, so such a code counts as no class at all. The map owns the prototype, and callers only
    // borrow the pointer.
    if (it == m_prototypes.end())
        it = m_prototypes.emplace(code, engine::adoptRef(VLSClassFactory::allocForClassCode(code)))
                 .first;
    return it->second.get();
}

// The context's pageFile and exists must both be set: calling an empty std::function throws.
void VltfWarnings::checkPageMove(const std::string& file, const Entry& entry,
                                 const Context& context, std::vector<std::string>& warnings,
                                 std::vector<std::string>& targets) {
    VLSCodeDictionary* d = entry.properties;
    const std::string what = "warning: " + file + ": " + label(entry.position, d) + ": ";
    const std::uint32_t kind = number(d, VLSPageMoveAction::kPropertyTargetKind);
    if (kind == VLSPageMoveAction::kTargetNextPage ||
        kind == VLSPageMoveAction::kTargetPreviousPage) {
        // Compares with false on purpose: an unset optional is not equal to false, so an unknown
        // page order gives no warning. Writing !context.hasPageOrder would instead test whether
        // the value is set.
        if (context.hasPageOrder == false)
            warnings.push_back(what + "the page move goes to the " +
                               (kind == VLSPageMoveAction::kTargetNextPage ? "next" : "previous") +
                               " page, but the project has no page order; add the page order "
                               "(122) to the project file, or name the page in 502");
        return;
    }
    // Leaves before 502 is read, so this kind adds neither a warning nor a target.
    if (kind == VLSPageMoveAction::kTargetExpression)
        return;
    VLSString* target = d->stringFor(VLSPageMoveAction::kPropertyTargetPage);
    if (!target || target->getString().empty())
        return;
    const std::string page = context.pageFile(target->getString());
    if (page.empty())
        return;
    // The page name as written is collected, not its file path, and a page named by two moves is
    // added twice.
    if (context.exists(page))
        targets.push_back(target->getString());
    else
        warnings.push_back(what + "the page move goes to page \"" + target->getString() +
                           "\", which has no file (" + page +
                           "); add the page or correct the name in 502");
}

void VltfWarnings::checkProjectResources(const std::string& file, VLSArray* resources,
                                         const Context& context, std::vector<std::string>& warnings,
                                         std::vector<std::string>& targets) {
    // A null array ends the loop at once. Unlike a symbol's table, this one is read from entry 0.
    for (std::size_t i = 0; resources && i < resources->count(); ++i) {
        auto* d = dynamic_cast<VLSCodeDictionary*>(resources->getObjectAtIndex(i));
        if (!d)
            continue;
        const Entry entry{i, d, number(d, VLSResource::kPropertyClassCode)};
        if (is<VLSPageMoveAction>(entry.code))
            checkPageMove(file, entry, context, warnings, targets);
    }
}

// One loop over the table by index gives every warning of a resource together, in index order.
void VltfWarnings::checkSymbol(const std::string& file, VLSCodeDictionary* symbol,
                               const Context& context, std::vector<std::string>& warnings,
                               std::vector<std::string>& targets) {
    VLSArray* resources = symbol->arrayFor(VLSSymbol::kPropertyResources);
    if (!resources)
        return;
    // The entries by the index written in them (the first entry is the symbol itself).
    std::map<std::uint32_t, Entry> byId;
    // The position kept is the one in the whole table, so skipping the first entry does not shift
    // the numbers in the warnings.
    for (std::size_t i = 1; i < resources->count(); ++i) {
        auto* d = dynamic_cast<VLSCodeDictionary*>(resources->getObjectAtIndex(i));
        if (!d)
            continue;
        const std::uint32_t id = number(d, VLSResource::kPropertyIndex);
        // Entries without an index are left out, and emplace keeps the first entry when two share
        // an index.
        if (id != 0)
            byId.emplace(id, Entry{i, d, number(d, VLSResource::kPropertyClassCode)});
    }
    // The three lists are merged, so being named in one of them is enough to silence the touch
    // warning for all phases.
    std::set<unsigned> listeners;
    for (std::uint32_t code :
         {VLSSymbol::kPropertyTouchBeganListeners, VLSSymbol::kPropertyTouchMovedListeners,
          VLSSymbol::kPropertyTouchEndedListeners})
        for (unsigned id : ids(symbol, code))
            listeners.insert(id);
    // What starts action groups: the page's lists, linkers, enclosing groups.
    std::set<unsigned> started;
    for (std::uint32_t code :
         {VLSSymbol::kPropertyPrologueActionGroups, VLSPage::kPropertySwipeLeftActions,
          VLSPage::kPropertySwipeRightActions, VLSPage::kPropertyShakeActions,
          VLSPage::kPropertyEmptyTapActions})
        for (unsigned id : ids(symbol, code))
            started.insert(id);
    // A linker without a target adds 0, which is harmless because no gathered entry has that id.
    for (const auto& [id, entry] : byId) {
        if (is<VLSLinkerAction>(entry.code))
            started.insert(number(entry.properties, VLSLinkerAction::kPropertyTargetActionId));
    }
    const bool isPage = is<VLSPage>(number(symbol, VLSResource::kPropertyClassCode));

    for (const auto& [id, entry] : byId) {
        VLSCodeDictionary* d = entry.properties;
        const std::string what = "warning: " + file + ": " + label(entry.position, d) + ": ";
        // A native view's touches come back from the host by its UI code, not through the
        // symbol's listener lists.
        if (is<VLSGraphic>(entry.code) && !is<VLSExternalViewLayer>(entry.code) &&
            !listeners.count(id)) {
            const std::pair<std::uint32_t, const char*> phases[] = {
                {VLSGraphic::kPropertyLinkersBegan, "408 (touches beginning)"},
                {VLSGraphic::kPropertyLinkersMoved, "409 (touches moving)"},
                {VLSGraphic::kPropertyLinkersEnded, "410 (touches ending)"},
            };
            for (const auto& [code, list] : phases) {
                // Each non-empty linker list gives its own warning: graphic 7 with linkers for
                // beginning and ending touches, but in no listener list, gets two, one saying to
                // add 7 to 408 and one to 410.
                if (!ids(d, code).empty())
                    warnings.push_back(what + "its touch linkers (" + std::to_string(code) +
                                       ") never run: no touch-listener list of the symbol names "
                                       "it; add " +
                                       std::to_string(id) + " to the symbol's " + list);
            }
        }
        if (is<VLSFadeAction>(entry.code) || is<VLSAnimateAction>(entry.code)) {
            const std::uint32_t targetId = number(d, VLSAction::kPropertyTargetGraphicId);
            const auto target = byId.find(targetId);
            // A target id that is not in the table, 0 included, is passed over without a warning.
            if (target != byId.end() && !is<VLSGraphicGroup>(target->second.code)) {
                const char* name = VLSClassFactory::classNameForClassCode(target->second.code);
                std::string fix = "aim it at a graphic group";
                const std::uint32_t parent =
                    number(target->second.properties, VLSGraphic::kPropertyParentId);
                // Only the direct parent is tried. A fade aimed at graphic 12 whose parent 9 is a
                // group gets "aim it at the group around it, 9"; with another kind of parent, or
                // none, the general advice stays.
                if (const auto group = byId.find(parent);
                    group != byId.end() && is<VLSGraphicGroup>(group->second.code))
                    fix = "aim it at the group around it, " + std::to_string(parent);
                warnings.push_back(what +
                                   (is<VLSFadeAction>(entry.code) ? "a fade" : "an animation") +
                                   " acts on graphic groups only, and its target " +
                                   std::to_string(targetId) + " is a " + (name ? name : "graphic") +
                                   ", so it does nothing; " + fix + " (201)");
            }
        }
        if (is<VLSPageMoveAction>(entry.code))
            checkPageMove(file, entry, context, warnings, targets);
        // A non-zero enclosing group id counts as a starter by itself; whether that group exists
        // or is started is not looked at.
        if (isPage && is<VLSActionGroup>(entry.code) && !started.count(id) &&
            number(d, VLSAction::kPropertyActionGroupId) == 0) {
            VLSArray* observed = d->arrayFor(VLSAction::kPropertyObservedMessages);
            if (!observed || observed->count() == 0)
                warnings.push_back(what + "nothing starts this action group; name " +
                                   std::to_string(id) +
                                   " in a linker's 401, the page's prologue (402) or a swipe, "
                                   "shake or tap list (505 to 508), or remove it");
        }
    }
}

} // namespace vorlen::tools
