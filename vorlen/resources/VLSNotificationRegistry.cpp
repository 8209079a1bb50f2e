/*
 * Keeps ordered observer lists by message and delivers posts to them while observers may add or
 * remove entries. A post first takes shared ownership of its lists and notes their lengths, then
 * walks them by index. Removal blanks entries instead of erasing them, so positions stay stable
 * during a walk. Observers are raw pointers and must be removed before they are destroyed.
 */
#include "vorlen/resources/VLSNotificationRegistry.h"

#include "engine/system/Random48.h"
#include "vorlen/resources/VLSNotificationObserver.h"

#include <algorithm>
#include <cstdio>

namespace vorlen {

VLSNotificationRegistry::~VLSNotificationRegistry() {
    clear();
}

void VLSNotificationRegistry::add(VLSNotificationObserver* observer, const std::string& message) {
    observersFor(message, true)->push_back(observer);
}

void VLSNotificationRegistry::remove(VLSNotificationObserver* observer,
                                     const std::string& message) {
    // Removing A from {A, B, A} leaves {null, B, null}: a delivery standing at index 1 still finds
    // B there, and the length stays 3.
    if (ObserverList* list = observersFor(message, false))
        std::replace(list->begin(), list->end(), observer,
                     static_cast<VLSNotificationObserver*>(nullptr));
}

VLSNotificationRegistry::ObserverList*
VLSNotificationRegistry::observersFor(const std::string& message, bool create) {
    auto found = m_lists.find(message);
    if (found != m_lists.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto list = std::make_shared<ObserverList>();
    ObserverList* raw = list.get();
    // Moving the shared pointer into the map does not move the list itself, so raw stays valid.
    m_lists.emplace(message, std::move(list));
    return raw;
}

void VLSNotificationRegistry::clear() {
    // A delivery in progress holds its list: blanking the entries makes it skip them.
    for (auto& [message, list] : m_lists)
        std::fill(list->begin(), list->end(), nullptr);
    m_lists.clear();
}

void VLSNotificationRegistry::moveInto(VLSNotificationRegistry& target) {
    for (auto& [message, list] : m_lists) {
        for (VLSNotificationObserver* observer : *list) {
            // Blank entries are left behind, so a list holding nothing else creates no list in the
            // target.
            if (observer)
                target.add(observer, message);
        }
    }
    clear();
}

VLSNotificationRegistry::Delivery VLSNotificationRegistry::take(const std::string& message) const {
    // The list stays alive even when the registry drops it during the delivery; observers
    // appended after this point lie beyond the length taken here.
    const auto found = m_lists.find(message);
    if (found == m_lists.end())
        return {};
    return {found->second, found->second->size()};
}

// Finds the owner by address, so a caller with only the raw pointer from observersFor can keep the
// list alive.
std::shared_ptr<VLSNotificationRegistry::ObserverList>
VLSNotificationRegistry::holderOf(const ObserverList* list) const {
    for (const auto& [message, held] : m_lists) {
        if (held.get() == list)
            return held;
    }
    return nullptr;
}

void VLSNotificationRegistry::deliver(const Delivery& delivery, const std::string& message) {
    if (!delivery.list)
        return;
    const ObserverList& list = *delivery.list;
    // Indexing afresh each round matters: notify may append and make the vector reallocate, which
    // would invalidate iterators. With length 2, an entry appended at index 2 is not reached.
    for (std::size_t i = 0; i < delivery.length && i < list.size(); ++i) {
        if (VLSNotificationObserver* observer = list[i])
            observer->notify(message.c_str());
    }
}

void VLSNotificationRegistry::deliver(const ObserverList& list, const std::string& message) {
    const std::size_t length = list.size();
    for (std::size_t i = 0; i < length && i < list.size(); ++i) {
        if (VLSNotificationObserver* observer = list[i])
            observer->notify(message.c_str());
    }
}

void VLSNotificationRegistry::post(const VLSNotificationRegistry& internal,
                                   const VLSNotificationRegistry& normal,
                                   const std::string& message) {
    // The three lists are taken before any observer is told, so that an observer registered
    // by an earlier list of this post (in either registry) waits for the next post.
    const Delivery internalList = internal.take(message);
    const Delivery normalList = normal.take(message);
    // For an empty message normalList already is the "" list, so taking it again would notify its
    // observers twice.
    const Delivery every = message.empty() ? Delivery{} : normal.take(std::string());
    deliver(internalList, message);
    deliver(normalList, message);
    deliver(every, message);
}

std::string VLSNotificationRegistry::newTempMessage() const {
    for (;;) {
        char text[32];
        std::snprintf(text, sizeof text, "$%lX$", engine::Random48::shared().lrand48());
        // A name counts as taken even when its list is empty or fully blanked.
        if (!hasMessage(text))
            return text;
    }
}

} // namespace vorlen
